#include "GenerateCommand.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "ArgParser.h"
#include "GridText.h"
#include "Json.h"
#include "LevelNames.h"
#include "generator/GenerationLoop.h"
#include "generator/RandomSource.h"
#include "model/Sudoku.h"
#include "solver/Rating.h"

namespace {

const char* const kUsage =
    "Usage: zendrik-cli generate [--size N] [--width W] [--level L] [--count K] [--seed S]\n"
    "                            [--jobs J] [--json]\n"
    "\n"
    "Generates puzzles and rates them as the desktop program does, until each one\n"
    "comes out at the level asked for. One line per puzzle: the puzzle row by row\n"
    "('.' for an empty cell), a tab, the level name, a tab, the solution.\n"
    "\n"
    "  --size N     column count, 4 to 16 (default 9)\n"
    "  --width W    square width (default: the usual width for N)\n"
    "  --level L    easy, medium, difficult, evil or 0 to 3 (default: any level)\n"
    "  --count K    number of puzzles (default 1)\n"
    "  --seed S     makes the output reproducible, whatever the number of jobs\n"
    "  --jobs J     threads to generate on (default 1)\n"
    "  --json       one JSON object per line instead\n";

struct TGenerateOptions {
    int Size = 9;
    int Width = 0;
    std::optional<int> Level;
    long long Count = 1;
    std::optional<uint64_t> Seed;
    int Jobs = 1;
    bool Json = false;
};

struct TPuzzleResult {
    int Width = 0;
    int Level = 0;
    std::string Puzzle;
    std::string Mask;
    std::string Solution;
    int Attempts = 0;
    long long Milliseconds = 0;
};

TGenerateOptions ParseOptions(const std::vector<std::string>& AArgs) {
    const TParsedArgs args(AArgs, {{"size", true},
                                   {"width", true},
                                   {"level", true},
                                   {"count", true},
                                   {"seed", true},
                                   {"jobs", true},
                                   {"json", false}});
    TGenerateOptions options;
    options.Size = static_cast<int>(args.Integer("size", 9, -1000, 1000));
    options.Width = static_cast<int>(args.Integer("width", 0, -1000, 1000));
    if (const auto level = args.Value("level")) {
        options.Level = ParseLevelName(*level);
        if (!options.Level) throw TUsageError("--level must be easy, medium, difficult, evil or 0 to 3");
    }
    options.Count = args.Integer("count", 1, 0, 100000000);
    if (args.Has("seed")) options.Seed = static_cast<uint64_t>(args.Integer("seed", 0, 0, INT64_MAX));
    options.Jobs = static_cast<int>(args.Integer("jobs", 1, 1, 256));
    options.Json = args.Has("json");
    return options;
}

// A seed of its own for every puzzle, so that the output does not depend on
// which thread made which puzzle.
uint64_t PuzzleSeed(uint64_t ASeed, long long AIndex) {
    uint64_t z = ASeed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(AIndex) + 1;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

TPuzzleResult MakePuzzle(const TGenerateOptions& AOptions, TRandomSource& ARandom) {
    const auto start = std::chrono::steady_clock::now();
    TSU99Table puzzle;
    puzzle.SetGeometry(AOptions.Size, AOptions.Width);
    TSU99Table rated;
    TPuzzleResult result;
    std::optional<uint8_t> level;
    if (AOptions.Level) level = static_cast<uint8_t>(*AOptions.Level);
    result.Attempts = GeneratePuzzle(puzzle, rated, level, false, ARandom).Attempts;
    result.Level = rated.Level();
    result.Width = puzzle.InsideTableWidth();
    result.Puzzle = GridToChars(puzzle);
    result.Mask = puzzle.GetMaskString();
    const TSU99Table* solved = FirstSolved(rated);
    result.Solution = solved ? GridToChars(*solved) : std::string();
    result.Milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    return result;
}

void WriteResult(const TGenerateOptions& AOptions, const TPuzzleResult& AResult, std::ostream& AOut) {
    const std::string solution = AResult.Solution.empty() ? "-" : AResult.Solution;
    if (!AOptions.Json) {
        AOut << AResult.Puzzle << '\t' << EnglishLevelName(AResult.Level) << '\t' << solution << '\n';
        return;
    }
    AOut << "{\"size\":" << AOptions.Size << ",\"width\":" << AResult.Width << ",\"level\":" << AResult.Level
         << ",\"levelName\":" << JsonString(EnglishLevelName(AResult.Level))
         << ",\"puzzle\":" << JsonString(AResult.Puzzle) << ",\"mask\":" << JsonString(AResult.Mask)
         << ",\"solution\":" << (AResult.Solution.empty() ? "null" : JsonString(AResult.Solution))
         << ",\"attempts\":" << AResult.Attempts << ",\"ms\":" << AResult.Milliseconds << "}\n";
}

// Puzzles are made on several threads but written in index order.
class TBatch {
public:
    TBatch(const TGenerateOptions& AOptions, std::ostream& AOut, std::ostream& AErr, bool AProgress)
        : FOptions(AOptions), FOut(AOut), FErr(AErr), FProgress(AProgress),
          FStart(std::chrono::steady_clock::now()) {}

    void Run() {
        std::vector<std::thread> threads;
        const int jobs = static_cast<int>(std::min<long long>(FOptions.Jobs, std::max(1LL, FOptions.Count)));
        for (int j = 0; j < jobs; ++j)
            threads.emplace_back([this] { Work(); });
        for (std::thread& thread : threads)
            thread.join();
        if (FProgress) FErr << '\n';
    }

    const std::string& Error() const { return FError; }

private:
    void Work() {
        // Without a seed each thread keeps its own clock-seeded source.
        TRandomSource clockRandom;
        for (;;) {
            const long long index = FNext++;
            if (index >= FOptions.Count) return;
            std::optional<TRandomSource> seeded;
            if (FOptions.Seed) seeded.emplace(PuzzleSeed(*FOptions.Seed, index));
            try {
                Deliver(index, MakePuzzle(FOptions, seeded ? *seeded : clockRandom));
            } catch (const std::exception& error) {
                // Nothing should fail here; if it does, stop every thread and say why.
                std::lock_guard<std::mutex> lock(FMutex);
                if (FError.empty()) FError = error.what();
                FNext = FOptions.Count;
                return;
            }
        }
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
        FOut.flush();
        ++FDone;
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
    std::atomic<long long> FNext{0};
    std::mutex FMutex;
    std::map<long long, TPuzzleResult> FPending;
    long long FWritten = 0;
    long long FDone = 0;
    long long FAttempts = 0;
    std::string FError;
};

} // namespace

int RunGenerate(const std::vector<std::string>& AArgs, std::istream&, std::ostream& AOut,
                std::ostream& AErr) {
    TGenerateOptions options;
    try {
        for (const std::string& arg : AArgs)
            if (arg == "--help" || arg == "-h") {
                AOut << kUsage;
                return 0;
            }
        options = ParseOptions(AArgs);
    } catch (const TUsageError& error) {
        AErr << "zendrik-cli generate: " << error.what() << "\n\n" << kUsage;
        return 2;
    }
    try {
        TSU99Table probe;
        probe.SetGeometry(options.Size, options.Width);
    } catch (const Exception& error) {
        AErr << "zendrik-cli generate: " << error.what() << '\n';
        return 2;
    }
    // The progress line is for a person watching, not for a log file.
    const bool progress = &AErr == &std::cerr && isatty(STDERR_FILENO);
    TBatch batch(options, AOut, AErr, progress);
    batch.Run();
    if (!batch.Error().empty()) {
        AErr << "zendrik-cli generate: " << batch.Error() << '\n';
        return 1;
    }
    return 0;
}
