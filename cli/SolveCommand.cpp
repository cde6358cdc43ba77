/*
 * Runs the solve subcommand. StartCommand first handles help and option errors. RateEachLine then
 * reads, rates and flushes each input line, and hands every report to a writer. The writer prints
 * either one JSON object or one tab-separated line per puzzle. Each output line is built whole in
 * a string and written with one stream insertion.
 */
#include "SolveCommand.h"

#include <istream>
#include <ostream>

#include "ExitStatus.h"
#include "Json.h"
#include "PuzzleRating.h"
#include "SolveStats.h"
#include "cmdline/ArgParser.h"
#include "cmdline/CommandStart.h"
#include "model/MaskString.h"
#include "model/PuzzleText.h"
#include "solver/LevelNames.h"
#include "solver/Rating.h"

namespace {

// The 1024 in this text is MaxPuzzleLineLength (4 * 16 * 16), which TPuzzleLines uses as its
// cut-off.
const char kUsageHead[] = "Usage: zendrik-cli solve [options] < puzzles\n"
                          "\n"
                          "Reads puzzles from standard input, one per line, and rates and solves each\n"
                          "the way the new puzzle loop does. A line is N*N cell characters row by row\n"
                          "('.' or '0' for an empty cell, '1'-'9' and 'A'-'Z' for values), or a mask\n"
                          "string of 4*N*N hexadecimal digits; N is taken from the length. Blank lines\n"
                          "and lines starting with '#' are skipped; a line longer than 1024 characters\n"
                          "is refused as soon as it is that long.\n"
                          "\n"
                          "Options:\n";
const char kUsageTail[] =
    "  --json               one JSON object per puzzle instead of tab-separated fields\n"
    "  --log                with --json, add the step log of the solve\n"
    "  --stats              add the number of steps of each technique\n"
    "  -h, --help           show this text\n"
    "\n"
    "Plain output, one line per puzzle: status, solutions, level name (or '-'),\n"
    "solution (or '-'), with --stats the technique counts, and for an invalid or\n"
    "unknown line the reason. Status is unique, multiple, none (the search was\n"
    "complete and found no solution), unknown (the search stopped early: time\n"
    "budget spent, memory budget spent, branching off or solution limit reached)\n"
    "or invalid (no puzzle, or a value repeated in a row, column or square).\n"
    "\n";

// The usage text is the head, then the shared rating options, then this command's own options,
// then the exit statuses.
void WriteUsage(std::ostream& AOut) {
    AOut << kUsageHead << RatingOptionsHelp() << kUsageTail << ExitStatusHelp;
}

struct TSolveOptions {
    TRatingOptions Rating;
    bool Json = false;
    bool Log = false;
    bool Stats = false;
};

// Adds solve's three flags to the shared rating specs so one TParsedArgs checks them all. Any
// TUsageError from the parser or from RatingOptions reaches StartCommand, which turns it into
// ExitUsage.
TSolveOptions ParseOptions(const std::vector<std::string>& AArgs) {
    std::vector<TOptionSpec> specs = RatingOptionSpecs();
    specs.insert(specs.end(), {{"json", false}, {"log", false}, {"stats", false}});
    const TParsedArgs args(AArgs, specs);
    TSolveOptions options;
    options.Rating = RatingOptions(args);
    // solve prints the root's log at most, and of the children only how
    // they end and how many there are.
    options.Rating.ChildLogs = false;
    options.Json = args.Has("json");
    // Only WriteJson reads Log, so --log without --json changes nothing.
    options.Log = args.Has("log");
    options.Stats = args.Has("stats");
    return options;
}

void WriteJson(const TRatingReport& AReport, const TSolveOptions& AOptions, std::ostream& AOut) {
    const TSU99Table* rated = AReport.Rated.get();
    // A size or width of 0 means the line never got that far, so it prints as null.
    const auto number = [](int AValue) { return AValue == 0 ? std::string("null") : std::to_string(AValue); };
    std::string json = "{\"line\":" + std::to_string(AReport.Line);
    json += ",\"size\":" + number(AReport.Shape.Size);
    json += ",\"width\":" + number(AReport.Shape.Width);
    json += ",\"number\":" + (AReport.Number.empty() ? std::string("null") : JsonString(AReport.Number));
    json += ",\"status\":" + JsonString(StatusName(AReport.Status));
    // The error and reason keys appear only when they have text; the other keys are always
    // written.
    if (!AReport.Error.empty()) json += ",\"error\":" + JsonString(AReport.Error);
    if (!AReport.Reason.empty()) json += ",\"reason\":" + JsonString(AReport.Reason);
    json += ",\"solutions\":" + std::to_string(AReport.Solutions);
    json += std::string(",\"complete\":") + (AReport.Finished ? "true" : "false");
    // A line that made no grid has no table, so this is false for it.
    json += std::string(",\"logicSolved\":") + (rated && rated->IsSolved(false) ? "true" : "false");
    // HasLevel is false without a grid, and for the none and invalid statuses; both level keys are
    // then null.
    if (AReport.HasLevel()) {
        const int level = rated->Level();
        json += ",\"level\":" + std::to_string(level) +
                ",\"levelName\":" + JsonString(LevelName(level, TLanguage::English));
    } else {
        json += ",\"level\":null,\"levelName\":null";
    }
    const TSU99Table* solved = rated ? FirstSolved(*rated) : nullptr;
    json += ",\"solution\":" + (solved ? JsonString(GridToChars(*solved)) : std::string("null"));
    // The first entry follows '{' directly and every later one is preceded by a comma. Without a
    // grid the result is "stats":{}.
    if (AOptions.Stats) {
        json += ",\"stats\":{";
        if (rated)
            for (const TTechniqueCount& count : TechniqueCounts(*rated)) {
                if (json.back() != '{') json += ',';
                json += JsonString(count.JsonKey) + ':' + std::to_string(count.Count);
            }
        json += '}';
    }
    if (AOptions.Log) {
        json += ",\"log\":[";
        // The rated test in the condition makes a line without a grid print "log":[].
        for (int i = 0; rated && i < rated->SolveStateCount(); ++i) {
            const TSUSolveStateTable& state = rated->GetSolveState(i);
            if (i > 0) json += ',';
            // Each step is written as its numeric code, its points as [X,Y] pairs, and its cell
            // masks as one mask string.
            json += "{\"code\":" + std::to_string(StepCodeNumber(state.Code)) + ",\"points\":[";
            for (size_t p = 0; p < state.Points.size(); ++p) {
                if (p > 0) json += ',';
                json +=
                    '[' + std::to_string(state.Points[p].X) + ',' + std::to_string(state.Points[p].Y) + ']';
            }
            json += "],\"masks\":\"" + MaskString(state.Masks) + "\"}";
        }
        json += ']';
    }
    json += "}\n";
    AOut << json;
}

// Fields are status, solutions, level, solution, an optional stats field, then the error and the
// reason. For example, a line that made no grid prints "invalid", 0, "-", "-", and then its
// escaped error.
void WritePlain(const TRatingReport& AReport, const TSolveOptions& AOptions, std::ostream& AOut) {
    const TSU99Table* rated = AReport.Rated.get();
    const TSU99Table* solved = rated ? FirstSolved(*rated) : nullptr;
    std::string line = StatusName(AReport.Status);
    line += '\t' + std::to_string(AReport.Solutions) + '\t';
    // With no level to give, the field is "-", so the column count stays fixed.
    line += AReport.HasLevel() ? LevelName(rated->Level(), TLanguage::English) : "-";
    line += '\t';
    line += solved ? GridToChars(*solved) : "-";
    if (AOptions.Stats) {
        line += '\t';
        if (rated)
            for (const TTechniqueCount& count : TechniqueCounts(*rated)) {
                // The tab just added marks the first entry, which gets no ", " in front of it.
                // Without a grid the stats field stays empty but is still present.
                if (line.back() != '\t') line += ", ";
                line += std::string(count.Name) + ": " + std::to_string(count.Count);
            }
    }
    // The error can quote the input line. Escaping turns tabs, newlines and non-ASCII bytes into
    // \xHH, so the line keeps one row and its columns.
    if (!AReport.Error.empty()) line += '\t' + Escaped(AReport.Error);
    // Reason is one of the fixed StopReasons strings, so it needs no escaping.
    if (!AReport.Reason.empty()) line += '\t' + AReport.Reason;
    line += '\n';
    AOut << line;
}

} // namespace

// Parsing runs inside StartCommand's callback so that a usage error is reported there. Only when
// StartCommand returns nothing are the puzzles read.
int RunSolve(const std::vector<std::string>& AArgs, std::istream& AIn, std::ostream& AOut,
             std::ostream& AErr) {
    TSolveOptions options;
    if (const auto status = StartCommand(
            AArgs, "zendrik-cli solve", WriteUsage, [&] { options = ParseOptions(AArgs); }, AOut, AErr))
        return *status;
    // The exit status is RateEachLine's: ok, invalid line, or input/output failure.
    return RateEachLine(AIn, AOut, AErr, "solve", options.Rating, TLanguage::English,
                        [&](const TRatingReport& AReport) {
                            if (options.Json)
                                WriteJson(AReport, options, AOut);
                            else
                                WritePlain(AReport, options, AOut);
                        });
}
