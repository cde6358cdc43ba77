/*
 * Runs the explain command. It parses the shared rating options plus --lang, then lets
 * RateEachLine rate each puzzle line and hands each report to WriteExplanation. That writes a
 * header with the line number and status, the solve's steps in English or French, and the level.
 * The usage text is built from a head, the rating options' own help and a tail, so it lists the
 * options that ParseOptions accepts.
 */
#include "ExplainCommand.h"

#include <istream>
#include <ostream>

#include "ExitStatus.h"
#include "PuzzleRating.h"
#include "cmdline/ArgParser.h"
#include "cmdline/CommandStart.h"
#include "solver/Explain.h"

namespace {

const char kUsageHead[] = "Usage: zendrik-cli explain [options] < puzzles\n"
                          "\n"
                          "Reads puzzles as solve does, rates each the way the new puzzle loop does, and\n"
                          "tells the steps of the solve in plain words, one line each: the technique,\n"
                          "the unit or cells, the values placed or removed. Guesses are shown with their\n"
                          "outcome and the steps after them indented. Cells are named r3c5 (row 3,\n"
                          "column 5; L3C5 in French). Each puzzle opens with a line 'line N: status'\n"
                          "(the status as solve gives it) and ends with its level and why, then a blank\n"
                          "line.\n"
                          "\n"
                          "Options:\n";
const char kUsageTail[] = "  --lang L             en or fr (default en)\n"
                          "  -h, --help           show this text\n"
                          "\n";

void WriteUsage(std::ostream& AOut) {
    AOut << kUsageHead << RatingOptionsHelp() << kUsageTail << ExitStatusHelp;
}

struct TExplainOptions {
    TRatingOptions Rating;
    TLanguage Language = TLanguage::English;
};

// The rating specs and --lang share one spec list, so they are parsed in one pass. A missing
// --lang means English, and any value but en or fr throws TUsageError.
TExplainOptions ParseOptions(const std::vector<std::string>& AArgs) {
    std::vector<TOptionSpec> specs = RatingOptionSpecs();
    specs.push_back({"lang", true});
    const TParsedArgs args(AArgs, specs);
    TExplainOptions options;
    options.Rating = RatingOptions(args);
    const std::string language = args.Value("lang").value_or("en");
    if (language == "fr")
        options.Language = TLanguage::French;
    else if (language != "en")
        throw TUsageError("option '--lang' takes en or fr, not '" + language + "'");
    return options;
}

void WriteExplanation(const TRatingReport& AReport, TLanguage ALanguage, std::ostream& AOut) {
    const bool french = ALanguage == TLanguage::French;
    AOut << (french ? "ligne " : "line ") << AReport.Line << (french ? " : " : ": ")
         << StatusName(AReport.Status);
    // Error and Reason are appended only when they are not empty, so a plain report reads just
    // "line N: status".
    if (!AReport.Error.empty()) AOut << (french ? " : " : ": ") << Escaped(AReport.Error, true);
    if (!AReport.Reason.empty()) AOut << " (" << AReport.Reason << ')';
    AOut << '\n';
    // Steps and level are written only when the report carries a rated table, and the level line
    // also needs HasLevel. The closing blank line is written for every report and separates the
    // puzzles.
    if (AReport.Rated) {
        for (const std::string& line : ExplainSolve(*AReport.Rated, ALanguage))
            AOut << line << '\n';
        if (AReport.HasLevel()) AOut << ExplainLevel(*AReport.Rated, ALanguage) << '\n';
    }
    AOut << '\n';
}

} // namespace

int RunExplain(const std::vector<std::string>& AArgs, std::istream& AIn, std::ostream& AOut,
               std::ostream& AErr) {
    TExplainOptions options;
    // StartCommand hands back a status when the command must end at once. Otherwise options now
    // holds the parsed values and rating goes on.
    if (const auto status = StartCommand(
            AArgs, "zendrik-cli explain", WriteUsage, [&] { options = ParseOptions(AArgs); }, AOut, AErr))
        return *status;
    return RateEachLine(
        AIn, AOut, AErr, "explain", options.Rating, options.Language,
        [&](const TRatingReport& AReport) { WriteExplanation(AReport, options.Language, AOut); });
}
