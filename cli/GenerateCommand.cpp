/*
 * Runs the generate command. Options are parsed into TGenerateOptions and the size/width pair is
 * checked, then TBatch starts worker threads. Each worker claims the next puzzle index from an
 * atomic counter and builds that puzzle with GeneratePuzzle until the asked level comes out or its
 * attempts run out. Finished results go to Deliver, which keeps them in a map under a mutex and
 * writes them in index order, so thread timing never changes the output order. Any failure calls
 * Halt, which stops new claims and ends running loops after their current attempt; Run then turns
 * the outcome into an exit status.
 */
#include "GenerateCommand.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "ExitStatus.h"
#include "Json.h"
#include "cmdline/ArgParser.h"
#include "cmdline/CommandStart.h"
#include "cmdline/PuzzleOptions.h"
#include "cmdline/Terminal.h"
#include "generator/GenerationLoop.h"
#include "generator/RandomSource.h"
#include "model/PuzzleText.h"
#include "model/Sudoku.h"
#include "solver/LevelNames.h"
#include "solver/Rating.h"

namespace {

const char kUsage[] =
    "Usage: zendrik-cli generate [--size N] [--width W] [--level L] [--count K] [--seed S]\n"
    "                            [--jobs J] [--max-attempts A] [--symmetry KINDS] [--json]\n"
    "\n"
    "Generates puzzles and rates them as the desktop program does, until each one\n"
    "comes out at the level asked for. One line per puzzle: the puzzle row by row\n"
    "('.' for an empty cell), a tab, the level name, a tab, the solution.\n"
    "\n"
    "  --size N          column count, 4 to 16 (default 9)\n"
    "  --width W         square width (default: the usual width for N)\n"
    "  --level L         easy, medium, difficult, evil or 0 to 3 (default: any level)\n"
    "  --count K         number of puzzles (default 1)\n"
    "  --seed S          makes the output reproducible, whatever the number of jobs\n"
    "  --jobs J          threads to generate on (default 1)\n"
    "  --max-attempts A  attempts allowed for each puzzle (default: about a minute\n"
    "                    of work, 90000 x (4/N)^4: 90000 for 4 x 4, 3511 for 9 x 9,\n"
    "                    351 for 16 x 16). Some levels never come out at some sizes\n"
    "                    (4 x 4 gives only Easy); see the README.\n"
    "  --symmetry KINDS  the symmetries givens are removed by, joined by commas:\n"
    "                    left-right, top-bottom, diagonal, antidiagonal, half-turn\n"
    "                    (or 1 to 5), or none (default half-turn, as the desktop\n"
    "                    program)\n"
    "  --json            one JSON object per line instead\n"
    "  -h, --help        show this text\n"
    "\n"
    "When the attempts of a puzzle run out, the puzzles made so far are written\n"
    "and standard error says which size and level did not come out.\n"
    "\n";

void WriteUsage(std::ostream& AOut) {
    AOut << kUsage << ExitStatusHelp;
}

// Kind k is named kSymmetryNames[k - 1], which is how ParseSymmetries matches a name or its number
// 1 to 5 to the same kind.
const char* const kSymmetryNames[] = {"left-right", "top-bottom", "diagonal", "antidiagonal", "half-turn"};

struct TGenerateOptions {
    int Size = 9;
    int Width = 0;
    std::optional<int> Level;
    long long Count = 1;
    std::optional<uint64_t> Seed;
    int Jobs = 1;
    long long MaxAttempts = 0;
    TSymmetries Symmetries = NewPuzzleSymmetries;
    bool Json = false;
};

// Splits the text at commas and matches each piece by name or by number. "none" is accepted only
// on its own. An empty piece, as after the trailing comma of "half-turn,", matches nothing and is
// a usage error. A kind named twice is simply included twice.
TSymmetries ParseSymmetries(const std::string& AText) {
    if (AText == "none") return TSymmetries{};
    TSymmetries kinds;
    size_t start = 0;
    for (;;) {
        const size_t comma = AText.find(',', start);
        const std::string name = AText.substr(start, comma == std::string::npos ? comma : comma - start);
        int kind = 0;
        for (int k = 1; k <= 5; ++k)
            if (name == kSymmetryNames[k - 1] || name == std::to_string(k)) kind = k;
        if (kind == 0)
            throw TUsageError(
                "--symmetry takes left-right, top-bottom, diagonal, antidiagonal, half-turn, 1 to "
                "5 or none, not '" +
                name + "'");
        kinds.Include(kind);
        if (comma == std::string::npos) return kinds;
        start = comma + 1;
    }
}

// About a minute of attempts on a desktop machine: an attempt costs roughly
// N^4 (0.7 ms for 4 x 4, 14 ms for 9 x 9, 180 ms for 16 x 16).
long long DefaultMaxAttempts(int ASize) {
    // Sizes below 1 are raised to 1 so the division cannot be by zero. 90000 x (4/N)^4 is computed
    // as 90000 x 256 / N^4 in integers; for N = 9 that is 23040000 / 6561 = 3511. The outer max
    // keeps at least one attempt where the quotient reaches 0, as for N = 1000.
    const long long n = std::max(ASize, 1);
    return std::max(1LL, 90000LL * 256 / (n * n * n * n));
}

TGenerateOptions ParseOptions(const std::vector<std::string>& AArgs) {
    const TParsedArgs args(AArgs, {{"size", true},
                                   {"width", true},
                                   {"level", true},
                                   {"count", true},
                                   {"seed", true},
                                   {"jobs", true},
                                   {"max-attempts", true},
                                   {"symmetry", true},
                                   {"json", false}});
    TGenerateOptions options;
    // Size and width are only range-checked here. Whether the pair makes a grid is decided later
    // by GeometryProblem in RunGenerate.
    options.Size = static_cast<int>(args.Integer("size", 9, -1000, 1000));
    options.Width = static_cast<int>(args.Integer("width", 0, -1000, 1000));
    options.Level = LevelOption(args);
    options.Count = args.Integer("count", 1, 0, 100000000);
    if (args.Has("seed")) options.Seed = static_cast<uint64_t>(args.Integer("seed", 0, 0, INT64_MAX));
    options.Jobs = static_cast<int>(args.Integer("jobs", 1, 1, 256));
    // The default comes from the size, so the size must be parsed before this line.
    options.MaxAttempts = args.Integer("max-attempts", DefaultMaxAttempts(options.Size), 1, INT32_MAX);
    if (const auto symmetry = args.Value("symmetry")) options.Symmetries = ParseSymmetries(*symmetry);
    options.Json = args.Has("json");
    return options;
}

// Reached is false when the loop stopped before the asked level came out. Solution is empty when
// the rated table has no solved copy.
struct TPuzzleResult {
    bool Reached = false;
    int Width = 0;
    int Level = 0;
    std::string Puzzle;
    std::string Mask;
    std::string Solution;
    int Attempts = 0;
    long long Milliseconds = 0;
};

// One puzzle; AStop ends the loop after the current attempt.
TPuzzleResult MakePuzzle(const TGenerateOptions& AOptions, TRandomSource& ARandom,
                         const std::atomic<bool>& AStop) {
    // Timing starts before the tables are set up, so Milliseconds covers the whole puzzle and not
    // only the attempts.
    const auto start = std::chrono::steady_clock::now();
    TSU99Table puzzle;
    puzzle.SetGeometry(AOptions.Size, AOptions.Width);
    TSU99Table rated;
    std::optional<uint8_t> level;
    if (AOptions.Level) level = static_cast<uint8_t>(*AOptions.Level);
    TGenerationHooks hooks;
    int attempts = 0;
    // AfterAttempt records the attempt count so that Stop can compare it with MaxAttempts. Stop
    // also reads the shared flag, so a Halt on another thread ends this loop after its current
    // attempt.
    hooks.AfterAttempt = [&](int AAttempt, uint8_t) { attempts = AAttempt; };
    hooks.Stop = [&] { return attempts >= AOptions.MaxAttempts || AStop; };
    TPuzzleResult result;
    const TGenerationResult generation =
        GeneratePuzzle(puzzle, rated, level, false, ARandom, hooks, AOptions.Symmetries);
    result.Reached = generation.Reached;
    result.Attempts = generation.Attempts;
    result.Level = rated.Level();
    result.Width = puzzle.InsideTableWidth();
    result.Puzzle = GridToChars(puzzle);
    result.Mask = puzzle.GetMaskString();
    // Without a solved table the solution stays empty, and WriteResult then prints "-" in text or
    // null in JSON.
    const TSU99Table* solved = FirstSolved(rated);
    result.Solution = solved ? GridToChars(*solved) : std::string();
    result.Milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return result;
}

void WriteResult(const TGenerateOptions& AOptions, const TPuzzleResult& AResult, std::ostream& AOut) {
    const char* levelName = LevelName(AResult.Level, TLanguage::English);
    const std::string solution = AResult.Solution.empty() ? "-" : AResult.Solution;
    if (!AOptions.Json) {
        AOut << AResult.Puzzle << '\t' << levelName << '\t' << solution << '\n';
        return;
    }
    AOut << "{\"size\":" << AOptions.Size << ",\"width\":" << AResult.Width << ",\"level\":" << AResult.Level
         << ",\"levelName\":" << JsonString(levelName) << ",\"puzzle\":" << JsonString(AResult.Puzzle)
         << ",\"mask\":" << JsonString(AResult.Mask)
         << ",\"solution\":" << (AResult.Solution.empty() ? "null" : JsonString(AResult.Solution))
         << ",\"attempts\":" << AResult.Attempts << ",\"ms\":" << AResult.Milliseconds << "}\n";
}

// Puzzles are made on several threads but written in index order.
class TBatch {
public:
    TBatch(const TGenerateOptions& AOptions, std::ostream& AOut, std::ostream& AErr, bool AProgress)
        : FOptions(AOptions), FOut(AOut), FErr(AErr), FProgress(AProgress),
          FStart(std::chrono::steady_clock::now()) {}

    // Returns the exit status, after saying on AErr what went wrong.
    int Run() {
        std::vector<std::thread> threads;
        // Never more threads than puzzles, and at least one: --jobs 8 --count 3 starts 3 threads.
        // With --count 0 a single thread starts and returns at once.
        const int jobs = static_cast<int>(std::min<long long>(FOptions.Jobs, std::max(1LL, FOptions.Count)));
        for (int j = 0; j < jobs; ++j)
            threads.emplace_back([this] { Work(); });
        for (std::thread& thread : threads)
            thread.join();
        if (FProgress) FErr << '\n';
        // After a failure, the results with indexes above the missing one were never written,
        // because Deliver writes only an unbroken run from FWritten. They are written here in
        // index order, leaving a gap where the failed puzzle would be.
        if (FFailed) {
            // The puzzles made so far, also those after the one that failed.
            for (const auto& [index, result] : FPending)
                WriteResult(FOptions, result, FOut);
            FOut.flush();
        }
        // This check comes first, so a failed write is reported as an output error even when
        // generation also failed.
        if (FOut.fail()) {
            FErr << "zendrik-cli generate: cannot write standard output\n";
            return ExitInputOutput;
        }
        if (!FError.empty()) {
            FErr << "zendrik-cli generate: " << FError << '\n';
            return ExitInvalidLine;
        }
        if (FFailed) {
            FErr << "zendrik-cli generate: no " << LevelName(*FOptions.Level, TLanguage::English) << ' '
                 << FOptions.Size << 'x' << FOptions.Size << " puzzle came out in " << FOptions.MaxAttempts
                 << " attempts (--max-attempts)\n";
            return ExitAttemptsReached;
        }
        return ExitOk;
    }

private:
    void Work() {
        // Without a seed each thread keeps its own clock-seeded source.
        TRandomSource clockRandom;
        for (;;) {
            // The fetch-and-increment hands each index to exactly one thread. After Halt has set
            // FNext to Count, every later claim is at least Count and the thread returns.
            const long long index = FNext++;
            if (index >= FOptions.Count) return;
            std::optional<TRandomSource> seeded;
            // With a seed, each puzzle's source comes from the seed and its index rather than from
            // the thread. That is why the output is the same for any number of jobs.
            if (FOptions.Seed) seeded.emplace(DerivedSeed(*FOptions.Seed, static_cast<uint64_t>(index)));
            try {
                TPuzzleResult result = MakePuzzle(FOptions, seeded ? *seeded : clockRandom, FStop);
                if (!result.Reached) {
                    // Out of attempts, or stopped because another puzzle was.
                    std::lock_guard<std::mutex> lock(FMutex);
                    // A loop that ended because the stop flag was already set is not counted as a
                    // failure of its own. Only a loop that ran out of attempts itself sets
                    // FFailed.
                    if (!FStop) FFailed = true;
                    Halt();
                    return;
                }
                Deliver(index, std::move(result));
            } catch (const std::exception& error) {
                // Nothing should fail here; if it does, stop every thread and say why.
                std::lock_guard<std::mutex> lock(FMutex);
                // Only the first thread's message is kept; later errors still halt the batch but
                // are not reported.
                if (FError.empty()) FError = error.what();
                Halt();
                return;
            }
        }
    }

    // Takes no new puzzle and ends the running ones after their attempt.
    void Halt() {
        // With FNext set to Count, no thread claims a new index.
        FNext = FOptions.Count;
        FStop = true;
    }

    void Deliver(long long AIndex, TPuzzleResult AResult) {
        std::lock_guard<std::mutex> lock(FMutex);
        FAttempts += AResult.Attempts;
        FPending.emplace(AIndex, std::move(AResult));
        // Write every puzzle whose predecessors are all written.
        for (auto it = FPending.find(FWritten); it != FPending.end(); it = FPending.find(FWritten)) {
            WriteResult(FOptions, it->second, FOut);
            FPending.erase(it);
            ++FWritten;
        }
        // A failed flush halts the batch, and Run then reports it through FOut.fail() as
        // ExitInputOutput.
        if (!FOut.flush()) Halt();
        ++FDone;
        // The leading \r makes each progress update overwrite the same terminal line. The rate is
        // puzzles done divided by seconds since the batch started, and 0 while no time has passed.
        if (FProgress) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
            char line[128];
            std::snprintf(line, sizeof line, "\r%lld/%lld puzzles, %lld attempts, %.1f puzzles/s", FDone,
                          FOptions.Count, FAttempts, seconds > 0 ? FDone / seconds : 0.0);
            FErr << line << std::flush;
        }
    }

    const TGenerateOptions& FOptions;
    std::ostream& FOut;
    std::ostream& FErr;
    bool FProgress;
    std::chrono::steady_clock::time_point FStart;
    // FNext and FStop are atomic because workers read them outside the mutex. FPending, FWritten,
    // FDone, FAttempts, FFailed and FError are changed only under FMutex.
    std::atomic<long long> FNext{0};
    std::atomic<bool> FStop{false};
    std::mutex FMutex;
    std::map<long long, TPuzzleResult> FPending;
    long long FWritten = 0;
    long long FDone = 0;
    long long FAttempts = 0;
    bool FFailed = false;
    std::string FError;
};

} // namespace

int RunGenerate(const std::vector<std::string>& AArgs, std::istream&, std::ostream& AOut,
                std::ostream& AErr) {
    TGenerateOptions options;
    if (const auto status = StartCommand(
            AArgs, "zendrik-cli generate", WriteUsage, [&] { options = ParseOptions(AArgs); }, AOut, AErr))
        return *status;
    // A size and width that make no grid are reported as a usage error before any thread starts.
    if (const auto problem = GeometryProblem(options.Size, options.Width)) {
        AErr << "zendrik-cli generate: " << *problem << '\n';
        return ExitUsage;
    }
    // The progress line is for a person watching, not for a log file.
    const bool progress = &AErr == &std::cerr && StderrIsTerminal();
    return TBatch(options, AOut, AErr, progress).Run();
}
