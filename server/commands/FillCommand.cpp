/*
 * Implements the fill command, which generates puzzles of one size, width and level and stores
 * them in the bank until the asked count is reached. Fill checks the options and opens the bank
 * once. TFill then starts one thread per job, and each thread keeps its own TPuzzleBank and random
 * source and loops between making a puzzle and storing it. The threads share the counters of
 * stored puzzles and attempts and an end flag, so the first limit or error they meet stops them
 * all. Fill then reports what was stored and exits 1 for a limit or a failure.
 */
#include <QString>
#include <atomic>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

#include "CommandSupport.h"
#include "ServerCommands.h"
#include "cmdline/PuzzleOptions.h"
#include "cmdline/Terminal.h"
#include "generator/RandomSource.h"
#include "model/Table.h"
#include "server/bank/PuzzleBank.h"
#include "server/making/BankPuzzleMaker.h"
#include "solver/LevelNames.h"

namespace {

const char kUsage[] = "Usage: zendrik-server fill --size N [--width W] --level L --count K [--jobs J]\n"
                      "                           [--max-attempts A] [--max-seconds S] [--database D]\n"
                      "\n"
                      "Generates and rates K new puzzles of one size and level on J threads, as the\n"
                      "desktop program does, and stores each one in the bank once. Some sizes and\n"
                      "levels are out of practical reach: when one puzzle takes more than A attempts\n"
                      "or S seconds, the fill stops and exits with status 1.\n"
                      "\n"
                      "  --size N          column count, 4 to 16\n"
                      "  --width W         square width (default: the usual width for N)\n"
                      "  --level L         easy, medium, difficult, evil or 0 to 3\n"
                      "  --count K         puzzles to add\n"
                      "  --jobs J          threads (default 1)\n"
                      "  --max-attempts A  attempts for one puzzle (default 20000; 0 for no limit)\n"
                      "  --max-seconds S   seconds for one puzzle (default 600; 0 for no limit)\n";

struct TFillOptions {
    int Size = 0;
    int Width = 0;
    int Level = 0;
    long long Count = 0;
    int Jobs = 1;
    TMakeLimit Limit;
};

TFillOptions ParseOptions(const TParsedArgs& AArgs) {
    for (const char* required : {"size", "level", "count"})
        if (!AArgs.Has(required)) throw TUsageError(std::string("--") + required + " is required");
    TFillOptions options;
    options.Size = static_cast<int>(AArgs.Integer("size", 9, 4, 16));
    // Width is only range-checked here; GeometryProblem below refuses a width that does not fit
    // the size.
    options.Width = static_cast<int>(AArgs.Integer("width", DefaultInsideTableWidth(options.Size), 1, 16));
    options.Level = *LevelOption(AArgs);
    options.Count = AArgs.Integer("count", 1, 1, 100000000);
    options.Jobs = static_cast<int>(AArgs.Integer("jobs", 1, 1, 256));
    // 0 is accepted and, as the usage text says, means no limit; the same holds for --max-seconds.
    options.Limit.MaxAttempts = AArgs.Integer("max-attempts", 20000, 0, INT64_MAX);
    options.Limit.MaxTime = std::chrono::seconds(AArgs.Integer("max-seconds", 600, 0, 100000000));
    if (const auto problem = GeometryProblem(options.Size, options.Width))
        throw TUsageError(std::to_string(options.Size) + " columns with squares " +
                          std::to_string(options.Width) + " wide: " + *problem);
    return options;
}

// The threads of one fill, and what they have done so far.
class TFill {
public:
    // Keeps references to the options and the location, so both must outlive the TFill; Fill holds
    // them as locals.
    TFill(const TFillOptions& AOptions, const TBankLocation& ALocation, std::ostream& AErr, bool AProgress)
        : FOptions(AOptions), FLocation(ALocation), FErr(AErr), FProgress(AProgress) {}

    void Run() {
        std::vector<std::thread> threads;
        // Each thread runs Work and opens its own bank connection, since a TPuzzleBank belongs to
        // the thread that made it.
        for (int j = 0; j < FOptions.Jobs; ++j)
            threads.emplace_back([this] { Work(); });
        for (std::thread& thread : threads)
            thread.join();
        // Progress lines start with a carriage return and have no newline, so one newline ends the
        // last of them.
        if (FProgress) FErr << '\n';
    }

    long long Stored() const { return FStored; }
    long long Duplicates() const { return FDuplicates; }
    const std::string& Failure() const { return FFailure; }
    bool LimitReached() const { return FLimitReached; }

private:
    // Read without the mutex: FStored and FEnded are atomic, so the makers can poll this through
    // their stop callback.
    bool Finished() const { return FStored >= FOptions.Count || FEnded; }

    void Work() {
        try {
            TPuzzleBank bank(FLocation);
            TRandomSource random;
            while (!Finished()) {
                const TMakeResult made =
                    MakeBankPuzzle(FOptions.Size, FOptions.Width, FOptions.Level, FOptions.Limit, random,
                                   [this] { return Finished(); });
                FAttempts += made.Attempts;
                // A limit ends the whole fill, not only this thread; the next line then returns,
                // since nothing was made.
                if (made.Outcome == TMakeOutcome::LimitReached) End(true, "");
                // Any outcome other than Made leaves the loop, whether it was a limit or a stop
                // asked for through the callback.
                if (made.Outcome != TMakeOutcome::Made) return;
                std::lock_guard<std::mutex> lock(FMutex);
                // Rechecked under the lock. With Count 5 and 4 already stored, two threads may
                // finish at the same moment: the first stores the fifth puzzle, and the second
                // returns without storing.
                if (FStored >= FOptions.Count) return;
                // The stored and duplicate counts change only under FMutex, which lets
                // ShowProgress read FDuplicates safely.
                if (bank.Add(made.Puzzle))
                    ++FStored;
                else
                    ++FDuplicates;
                ShowProgress();
            }
        } catch (const std::exception& error) {
            // A bank error ends every thread through FEnded, and its message is kept for Fill to
            // print.
            End(false, error.what());
        }
    }

    void End(bool ALimitReached, const std::string& AFailure) {
        std::lock_guard<std::mutex> lock(FMutex);
        // Only the first End counts, so a later error cannot overwrite an earlier limit or
        // failure.
        if (FEnded) return;
        FEnded = true;
        FLimitReached = ALimitReached;
        FFailure = AFailure;
    }

    void ShowProgress() {
        if (!FProgress) return;
        char line[160];
        // snprintf cuts off a line longer than the buffer instead of writing past it.
        std::snprintf(line, sizeof line,
                      "\r%dx%d %s: %lld/%lld stored, %lld already in the bank, %lld attempts", FOptions.Size,
                      FOptions.Size, std::string(LevelName(FOptions.Level, TLanguage::English)).c_str(),
                      FStored.load(), FOptions.Count, FDuplicates, FAttempts.load());
        FErr << line << std::flush;
    }

    const TFillOptions& FOptions;
    const TBankLocation& FLocation;
    std::ostream& FErr;
    bool FProgress;
    std::mutex FMutex;
    std::atomic<long long> FStored{0};
    std::atomic<long long> FAttempts{0};
    long long FDuplicates = 0;
    std::atomic<bool> FEnded{false};
    bool FLimitReached = false;
    std::string FFailure;
};

int Fill(const TParsedArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    const TFillOptions options = ParseOptions(AArgs);
    const TBankLocation location = BankLocationOption(AArgs);
    {
        // A bank that cannot be opened fails here, before any thread starts.
        const TPuzzleBank probe(location);
    }
    // Progress is shown only on a real std::cerr that is a terminal, so captured or redirected
    // error streams get no carriage-return lines.
    const bool progress = &AErr == &std::cerr && StderrIsTerminal();
    TFill fill(options, location, AErr, progress);
    fill.Run();
    const std::string shape = std::to_string(options.Size) + "x" + std::to_string(options.Size) + " " +
                              std::string(LevelName(options.Level, TLanguage::English)) + " (squares " +
                              std::to_string(options.Width) + " wide)";
    AOut << "stored " << fill.Stored() << " new " << shape << " puzzles, " << fill.Duplicates()
         << " already in the bank\n";
    // A limit is reported before any failure; both give status 1.
    if (fill.LimitReached()) {
        AErr << "zendrik-server fill: no " << shape << " puzzle came out within ";
        if (options.Limit.MaxAttempts > 0) AErr << options.Limit.MaxAttempts << " attempts";
        // Only the nonzero limits are named; with the defaults this reads within 20000 attempts or
        // 600 seconds.
        if (options.Limit.MaxAttempts > 0 && options.Limit.MaxTime.count() > 0) AErr << " or ";
        if (options.Limit.MaxTime.count() > 0)
            AErr << std::chrono::duration_cast<std::chrono::seconds>(options.Limit.MaxTime).count()
                 << " seconds";
        AErr << ": this size and level are out of practical reach; stopped\n";
        return 1;
    }
    if (!fill.Failure().empty()) {
        AErr << "zendrik-server fill: " << fill.Failure() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int RunFill(const TArgs& AArgs, std::istream&, std::ostream& AOut, std::ostream& AErr) {
    return RunCommand("fill", kUsage, AArgs,
                      {{"size", true},
                       {"width", true},
                       {"level", true},
                       {"count", true},
                       {"jobs", true},
                       {"max-attempts", true},
                       {"max-seconds", true}},
                      AOut, AErr, [&](const TParsedArgs& AParsed) { return Fill(AParsed, AOut, AErr); });
}
