#pragma once
// Reading one puzzle line and rating it the way the new puzzle loop does,
// with an honest account of what the search found: shared by solve and
// explain.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cmdline/ArgParser.h"
#include "model/PuzzleText.h"
#include "model/Table.h"
#include "model/Tick.h"
#include "solver/LevelNames.h"
#include "solver/Rating.h"

struct TRatingOptions {
    TPuzzleFormat Format = TPuzzleFormat::Auto;
    int Width = 0;
    bool Branch = true;
    int MaxSolutions = RatingMaxSolutions;
    uint32_t TimeLimit = RatingTimeLimit;
    uint64_t MemoryLimit = DefaultMemoryLimit; // bytes
    TTickClock Clock;                          // the time budget's; a test sets its own
    // Whether the branch children's logs are read (explain tells them);
    // without, they may be kept short (RateInPlace).
    bool ChildLogs = true;
};

// The options of TRatingOptions, for a command's option list, and their
// values from the parsed arguments (raises TUsageError).
std::vector<TOptionSpec> RatingOptionSpecs();
TRatingOptions RatingOptions(const TParsedArgs& AArgs);
// Their lines of --help.
std::string RatingOptionsHelp();

enum class TRatingStatus { Unique, Multiple, None, Unknown, Invalid };

// Why a search that did not look everywhere stopped, first match wins: the
// reason of an unknown status, listed in solve's and explain's --help.
inline constexpr const char* StopReasons[] = {"time budget spent", "memory budget spent", "branching off",
                                              "solution limit reached"};

// The word solve prints for AStatus.
const char* StatusName(TRatingStatus AStatus);

struct TRatingReport {
    int Line = 0;
    TPuzzleShape Shape;
    std::string Number; // the puzzle number of the line's givens; empty when it made no grid
    TRatingStatus Status = TRatingStatus::Invalid;
    std::string Error;     // why the line is invalid
    std::string Reason;    // why the search stopped early, for an unknown status
    bool Finished = false; // the search looked everywhere
    int Solutions = 0;
    std::unique_ptr<TSU99Table> Rated; // null when the line made no grid

    // The level means something only for a grid that may have a solution.
    bool HasLevel() const {
        return Rated && Status != TRatingStatus::None && Status != TRatingStatus::Invalid;
    }
};

// Reads AText (line ALine of the input) and rates it. Messages about
// repeated givens are in ALanguage; the reader's own messages are English.
TRatingReport RatePuzzle(int ALine, const std::string& AText, const TRatingOptions& AOptions,
                         TLanguage ALanguage = TLanguage::English);

// The report of a line longer than any puzzle.
TRatingReport TooLongLine(int ALine);

// Rates every puzzle line of AIn and hands each report to AWrite, which
// writes it to AOut. Returns the exit status: ExitInvalidLine when some line
// was invalid; ExitInputOutput, after saying so on AErr under ACommand's
// name, when AIn could not be read or AOut not written.
int RateEachLine(std::istream& AIn, std::ostream& AOut, std::ostream& AErr, const std::string& ACommand,
                 const TRatingOptions& AOptions, TLanguage ALanguage,
                 const std::function<void(const TRatingReport&)>& AWrite);

// AText with control bytes, and bytes outside ASCII unless AKeepUtf8 and
// they form valid UTF-8, written as \xHH: a message keeps every byte and
// stays on one line.
std::string Escaped(const std::string& AText, bool AKeepUtf8 = false);
