#include "SolveCommand.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>

#include "ArgParser.h"
#include "GridText.h"
#include "Json.h"
#include "LevelNames.h"
#include "PuzzleReader.h"
#include "model/Exceptions.h"
#include "model/Table.h"
#include "solver/Rating.h"

namespace {

const char kUsage[] = "Usage: zendrik-cli solve [options] < puzzles\n"
                      "\n"
                      "Reads puzzles from standard input, one per line, and rates and solves each\n"
                      "the way the new puzzle loop does. A line is N*N cell characters row by row\n"
                      "('.' or '0' for an empty cell, '1'-'9' and 'A'-'Z' for values), or a mask\n"
                      "string of 4*N*N hexadecimal digits; N is taken from the length. Blank lines\n"
                      "and lines starting with '#' are skipped.\n"
                      "\n"
                      "Options:\n"
                      "  --width W            square width (default: the usual width for the size)\n"
                      "  --format F           auto, chars or mask (default auto: lengths that fit\n"
                      "                       both forms read as characters)\n"
                      "  --no-branch          do not guess when logic is stuck\n"
                      "  --max-solutions K    stop branching once K solutions are found (default 2)\n"
                      "  --time-limit MS      time budget of one solve in milliseconds (default 10000)\n"
                      "  --memory-limit MB    memory budget of one solve in MiB (default 192); the\n"
                      "                       search ends when it is spent, as when time is up\n"
                      "  --json               one JSON object per puzzle instead of tab-separated fields\n"
                      "  --log                with --json, add the step log of the solve\n"
                      "  --help               show this text\n"
                      "\n"
                      "Plain output, one line per puzzle: status, solutions, level name, solution\n"
                      "(or '-'), and for an invalid line the reason. Status is unique, multiple,\n"
                      "none or invalid.\n"
                      "\n"
                      "Exit status: 0 when every line was read, 1 when some line was no puzzle,\n"
                      "2 for a usage error.\n";

struct TSolveOptions {
    TPuzzleFormat Format = TPuzzleFormat::Auto;
    int Width = 0;
    bool Branch = true;
    int MaxSolutions = 2;
    uint32_t TimeLimit = 10000;
    uint64_t MemoryLimit = DefaultMemoryLimit;
    bool Json = false;
    bool Log = false;
    bool Help = false;
};

TSolveOptions ParseOptions(const std::vector<std::string>& AArgs) {
    const TParsedArgs args(AArgs, {{"width", true},
                                   {"format", true},
                                   {"no-branch", false},
                                   {"max-solutions", true},
                                   {"time-limit", true},
                                   {"memory-limit", true},
                                   {"json", false},
                                   {"log", false},
                                   {"help", false}});
    TSolveOptions options;
    options.Help = args.Has("help");
    if (const auto format = args.Value("format")) {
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
    options.Width = static_cast<int>(args.Integer("width", 0, 1, 16));
    options.Branch = !args.Has("no-branch");
    options.MaxSolutions = static_cast<int>(args.Integer("max-solutions", 2, 0, INT32_MAX));
    options.TimeLimit = static_cast<uint32_t>(args.Integer("time-limit", 10000, 0, UINT32_MAX));
    options.MemoryLimit =
        static_cast<uint64_t>(args.Integer("memory-limit", DefaultMemoryLimit >> 20, 1, 1 << 30)) << 20;
    options.Json = args.Has("json");
    options.Log = args.Has("log");
    return options;
}

// What is reported for one puzzle line.
struct TReport {
    int Line = 0;
    TPuzzleShape Shape;
    bool Readable = false; // the line made a grid
    std::string Error;     // set when the line is invalid
    std::unique_ptr<TSU99Table> Rated;
};

TReport RatePuzzle(int ALine, const std::string& AText, const TSolveOptions& AOptions) {
    TReport report;
    report.Line = ALine;
    TSU99Table root;
    try {
        ReadPuzzleLine(AText, AOptions.Format, AOptions.Width, root, report.Shape);
    } catch (const std::exception& error) {
        report.Error = error.what();
        return report;
    }
    report.Readable = true;
    // The copy stands for the main window's solution grid, the table the new
    // puzzle loop rates.
    report.Rated = std::make_unique<TSU99Table>();
    try {
        RateCopy(root, *report.Rated, AOptions.Branch, AOptions.MaxSolutions, AOptions.TimeLimit,
                 AOptions.MemoryLimit);
    } catch (const std::exception& error) {
        report.Error = error.what();
    }
    return report;
}

std::string Status(const TReport& AReport, int ASolutions) {
    if (!AReport.Readable || !AReport.Error.empty()) return "invalid";
    if (ASolutions == 0) return "none";
    return ASolutions == 1 ? "unique" : "multiple";
}

void WriteJson(const TReport& AReport, const TSolveOptions& AOptions, std::ostream& AOut) {
    const TSU99Table* rated = AReport.Readable ? AReport.Rated.get() : nullptr;
    const int solutions = rated ? rated->CountSolutions() : 0;
    const auto number = [](int AValue) { return AValue == 0 ? std::string("null") : std::to_string(AValue); };
    std::string json = "{\"line\":" + std::to_string(AReport.Line);
    json += ",\"size\":" + number(AReport.Shape.Size);
    json += ",\"width\":" + number(AReport.Shape.Width);
    json += ",\"status\":" + JsonString(Status(AReport, solutions));
    if (!AReport.Error.empty()) json += ",\"error\":" + JsonString(AReport.Error);
    json += ",\"solutions\":" + std::to_string(solutions);
    json += std::string(",\"logicSolved\":") + (rated && rated->IsSolved(false) ? "true" : "false");
    if (rated) {
        const int level = rated->Level();
        json +=
            ",\"level\":" + std::to_string(level) + ",\"levelName\":" + JsonString(EnglishLevelName(level));
    } else {
        json += ",\"level\":null,\"levelName\":null";
    }
    const TSU99Table* solved = rated ? FirstSolved(*rated) : nullptr;
    json += ",\"solution\":" + (solved ? JsonString(GridToChars(*solved)) : std::string("null"));
    if (AOptions.Log) {
        json += ",\"log\":[";
        for (int i = 0; rated && i < rated->SolveStateCount(); ++i) {
            const TSUSolveStateTable& state = rated->GetSolveState(i);
            if (i > 0) json += ',';
            json += "{\"code\":" + std::to_string(StepCodeNumber(state.Code)) + ",\"points\":[";
            for (size_t p = 0; p < state.Points.size(); ++p) {
                if (p > 0) json += ',';
                json +=
                    '[' + std::to_string(state.Points[p].X) + ',' + std::to_string(state.Points[p].Y) + ']';
            }
            json += "],\"masks\":\"" + MasksToString(state.Masks) + "\"}";
        }
        json += ']';
    }
    json += "}\n";
    AOut << json;
}

// Keeps a reason on one tab-separated line: control and non-ASCII bytes
// become '?'.
std::string PlainText(const std::string& AText) {
    std::string text = AText;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    return text;
}

void WritePlain(const TReport& AReport, std::ostream& AOut) {
    const TSU99Table* rated = AReport.Readable ? AReport.Rated.get() : nullptr;
    const int solutions = rated ? rated->CountSolutions() : 0;
    const TSU99Table* solved = rated ? FirstSolved(*rated) : nullptr;
    std::string line = Status(AReport, solutions) + '\t' + std::to_string(solutions) + '\t';
    line += rated ? EnglishLevelName(rated->Level()) : "-";
    line += '\t';
    line += solved ? GridToChars(*solved) : "-";
    if (!AReport.Error.empty()) line += '\t' + PlainText(AReport.Error);
    line += '\n';
    AOut << line;
}

// ALine without surrounding blanks, tabs and carriage returns.
std::string Trimmed(const std::string& ALine) {
    const char* blanks = " \t\r";
    const size_t first = ALine.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return ALine.substr(first, ALine.find_last_not_of(blanks) - first + 1);
}

} // namespace

int RunSolve(const std::vector<std::string>& AArgs, std::istream& AIn, std::ostream& AOut,
             std::ostream& AErr) {
    TSolveOptions options;
    try {
        options = ParseOptions(AArgs);
    } catch (const TUsageError& error) {
        AErr << "zendrik-cli solve: " << error.what() << "\n\n" << kUsage;
        return 2;
    }
    if (options.Help) {
        AOut << kUsage;
        return 0;
    }
    int status = 0;
    int lineNumber = 0;
    std::string line;
    while (std::getline(AIn, line)) {
        ++lineNumber;
        const std::string text = Trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        const TReport report = RatePuzzle(lineNumber, text, options);
        if (!report.Readable) status = 1;
        if (options.Json)
            WriteJson(report, options, AOut);
        else
            WritePlain(report, AOut);
        AOut.flush();
    }
    return status;
}
