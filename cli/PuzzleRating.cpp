#include "PuzzleRating.h"

#include <istream>
#include <ostream>

#include "ExitStatus.h"
#include "Json.h"
#include "PuzzleLines.h"
#include "model/Exceptions.h"
#include "model/PuzzleNumber.h"
#include "model/TablePool.h"
#include "solver/Explain.h"
#include "solver/Rating.h"

std::string RatingOptionsHelp() {
    return "  --width W            square width (default: the usual width for the size)\n"
           "  --format F           auto, chars or mask (default auto: lengths that fit\n"
           "                       both forms read as characters)\n"
           "  --no-branch          do not guess when logic is stuck\n"
           "  --max-solutions K    stop branching once K solutions are found (default " +
           std::to_string(RatingMaxSolutions) +
           ")\n"
           "  --time-limit MS      time budget of one solve in milliseconds (default " +
           std::to_string(RatingTimeLimit) +
           ");\n"
           "                       0 is no time at all: the search ends at its first\n"
           "                       time test, after the first basic step that acts\n"
           "  --memory-limit MB    memory budget of one solve in MiB (default " +
           std::to_string(DefaultMemoryLimit >> 20) +
           "); the\n"
           "                       search ends when it is spent, as when time is up\n";
}

std::vector<TOptionSpec> RatingOptionSpecs() {
    return {{"width", true},         {"format", true},     {"no-branch", false},
            {"max-solutions", true}, {"time-limit", true}, {"memory-limit", true}};
}

TRatingOptions RatingOptions(const TParsedArgs& AArgs) {
    TRatingOptions options;
    if (const auto format = AArgs.Value("format")) {
        if (*format == "auto")
            options.Format = TPuzzleFormat::Auto;
        else if (*format == "chars")
            options.Format = TPuzzleFormat::Chars;
        else if (*format == "mask")
            options.Format = TPuzzleFormat::Mask;
        else
            throw TUsageError("option '--format' takes auto, chars or mask, not '" + *format + "'");
    }
    // Whether a width suits a line's size is checked per line.
    options.Width = static_cast<int>(AArgs.Integer("width", 0, 1, 16));
    options.Branch = !AArgs.Has("no-branch");
    options.MaxSolutions = static_cast<int>(AArgs.Integer("max-solutions", RatingMaxSolutions, 0, INT32_MAX));
    options.TimeLimit = static_cast<uint32_t>(AArgs.Integer("time-limit", RatingTimeLimit, 0, UINT32_MAX));
    options.MemoryLimit =
        static_cast<uint64_t>(AArgs.Integer("memory-limit", DefaultMemoryLimit >> 20, 1, 1 << 30)) << 20;
    return options;
}

const char* StatusName(TRatingStatus AStatus) {
    static const char* const names[] = {"unique", "multiple", "none", "unknown", "invalid"};
    return names[static_cast<int>(AStatus)];
}

namespace {

// Why a search that did not look everywhere stopped.
std::string StopReason(const TSU99Table& ARated, const TRatingOptions& AOptions) {
    if (TimeBudgetSpent(ARated, AOptions.Clock)) return StopReasons[0];
    if (MemoryBudgetSpent(ARated)) return StopReasons[1];
    if (!AOptions.Branch) return StopReasons[2];
    return StopReasons[3];
}

} // namespace

TRatingReport RatePuzzle(int ALine, const std::string& AText, const TRatingOptions& AOptions,
                         TLanguage ALanguage) {
    TRatingReport report;
    report.Line = ALine;
    // The puzzle is read into the grid that rates it, built once in the
    // line's geometry: the main window rates a copy, whose solve starts from
    // the same masks.
    try {
        report.Rated = ReadPuzzleLine(AText, AOptions.Format, AOptions.Width, report.Shape);
    } catch (const Exception& error) {
        report.Error = error.Message(); // no grid was rated
        return report;
    }
    TSU99Table& root = *report.Rated;
    report.Number = PuzzleNumber(root);
    // Repeated givens make the line invalid wherever they are; the solve
    // still runs so that its log shows what it does with them.
    if (const auto repeated = DescribeRepeatedValue(root, ALanguage)) report.Error = *repeated;
    bool contradiction = false;
    try {
        RateInPlace(root, AOptions.Branch, AOptions.MaxSolutions, AOptions.TimeLimit, AOptions.MemoryLimit,
                    AOptions.Clock, AOptions.ChildLogs);
    } catch (const Exception&) {
        // Logic emptied a cell of the grid itself: no solution anywhere.
        contradiction = true;
    }
    report.Solutions = report.Rated->CountSolutions();
    report.Finished = contradiction || SearchFinished(*report.Rated);
    if (!report.Error.empty())
        report.Status = TRatingStatus::Invalid;
    else if (report.Solutions >= 2)
        report.Status = TRatingStatus::Multiple;
    else if (!report.Finished)
        report.Status = TRatingStatus::Unknown;
    else
        report.Status = report.Solutions == 1 ? TRatingStatus::Unique : TRatingStatus::None;
    if (report.Status == TRatingStatus::Unknown) report.Reason = StopReason(*report.Rated, AOptions);
    return report;
}

TRatingReport TooLongLine(int ALine) {
    TRatingReport report;
    report.Line = ALine;
    report.Error =
        "Line longer than " + std::to_string(MaxPuzzleLineLength) + " characters fits no puzzle size";
    return report;
}

std::string Escaped(const std::string& AText, bool AKeepUtf8) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < AText.size(); ++i) {
        const auto byte = static_cast<unsigned char>(AText[i]);
        const size_t sequence = AKeepUtf8 && byte >= 0x80 ? Utf8SequenceLength(AText, i) : 0;
        if (byte >= 0x20 && byte < 0x7F) {
            text += AText[i];
        } else if (sequence > 0) {
            text.append(AText, i, sequence);
            i += sequence - 1;
        } else {
            text += "\\x";
            text += digits[byte >> 4];
            text += digits[byte & 0xF];
        }
    }
    return text;
}

int RateEachLine(std::istream& AIn, std::ostream& AOut, std::ostream& AErr, const std::string& ACommand,
                 const TRatingOptions& AOptions, TLanguage ALanguage,
                 const std::function<void(const TRatingReport&)>& AWrite) {
    int status = ExitOk;
    const auto cannotWrite = [&] {
        AErr << "zendrik-cli " << ACommand << ": cannot write standard output\n";
        return ExitInputOutput;
    };
    TPuzzleLines lines(AIn, MaxPuzzleLineLength);
    for (TInputLine line; lines.Next(line);) {
        TRatingReport report =
            line.TooLong ? TooLongLine(line.Number) : RatePuzzle(line.Number, line.Text, AOptions, ALanguage);
        if (report.Status == TRatingStatus::Invalid) status = ExitInvalidLine;
        AWrite(report);
        // The next line's grid is read into this one rather than built anew.
        KeepTable(report.Rated);
        // Answers go out one by one, for a reader at the other end of a pipe,
        // as soon as no further line is waiting: a file read in a batch then
        // costs one write per buffer rather than one per line.
        if (!lines.InputWaiting() && !AOut.flush()) return cannotWrite();
    }
    if (lines.ReadFailed()) {
        AErr << "zendrik-cli " << ACommand << ": cannot read standard input\n";
        return ExitInputOutput;
    }
    if (!AOut.flush()) return cannotWrite();
    return status;
}
