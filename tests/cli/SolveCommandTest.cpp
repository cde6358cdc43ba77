/*
 * Tests the solve subcommand end to end through RunCommand and RunSolve, and the rating directly
 * through RatePuzzle. Puzzle lines go in as text, and the plain tab-separated fields or the JSON
 * object written per line are read back. These are compared with a check that uses no solver, or
 * with the model's own solve of the same grid. ExpectSolves checks a solution by the rules alone,
 * IsValidUtf8 checks raw output bytes, and kPuzzles supplies grids from 4x4 to 16x16 that several
 * tests reuse. The tests cover rating, log and stats, line numbering, status words and stop
 * reasons, option parsing, malformed input and exit statuses 0, 1, 2 and 4.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "JsonLines.h"
#include "ToolRun.h"
#include "cli/PuzzleRating.h"
#include "cli/SolveCommand.h"
#include "model/MaskString.h"
#include "model/Sudoku.h"

namespace {

TRun RunTool(const std::vector<std::string>& AArgs, const std::string& AInput) {
    return RunCommand(RunSolve, AArgs, AInput);
}

// Splits one output line at tabs. Plain output holds status, solution count, level name, solution
// and, when present, a reason or error.
std::vector<std::string> Fields(const std::string& ALine) {
    std::vector<std::string> fields;
    std::istringstream in(ALine);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// Checks, without the solver, that ASolution is a complete grid in which no
// row, column or square repeats a value and that keeps every given.
void ExpectSolves(const std::string& APuzzle, const std::string& ASolution, int ASize, int AWidth) {
    ASSERT_EQ(ASolution.size(), APuzzle.size());
    // h is the height of a square. For example, size 6 with width 2 gives squares 2 wide and 3
    // tall.
    const int h = ASize / AWidth;
    for (int y = 0; y < ASize; ++y)
        for (int x = 0; x < ASize; ++x) {
            const char c = ASolution[y * ASize + x];
            ASSERT_NE(c, '.');
            const char given = APuzzle[y * ASize + x];
            // Each given is compared after upper-casing, so a lower-case given must match the
            // upper-case solution character.
            EXPECT_TRUE(given == '.' || std::toupper(given) == c);
            for (int i = 0; i < ASize; ++i) {
                // (sx, sy) is the i-th cell of the square that holds (x, y). On 9x9 with width 3,
                // cell (4, 7) and i = 5 give sx = 3 + 2 = 5 and sy = 6 + 1 = 7.
                const int sx = x / AWidth * AWidth + i % AWidth, sy = y / h * h + i / AWidth;
                EXPECT_TRUE(i == x || ASolution[y * ASize + i] != c) << "row " << y;
                EXPECT_TRUE(i == y || ASolution[i * ASize + x] != c) << "column " << x;
                EXPECT_TRUE((sx == x && sy == y) || ASolution[sy * ASize + sx] != c)
                    << "square of " << x << "," << y;
            }
        }
}

bool IsValidUtf8(const std::string& AText) {
    for (size_t i = 0; i < AText.size();) {
        const unsigned char c = static_cast<unsigned char>(AText[i]);
        // The lead byte decides the length: below 0x80 one byte, 0xC0-0xDF two, 0xE0-0xEF three,
        // 0xF0 and up four. A stray continuation byte 0x80-0xBF gives length 0 and fails. Only
        // these bit patterns are checked.
        const size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        if (length == 0 || i + length > AText.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(AText[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// Written with this project's puzzle maker (bench/solver/make_puzzles.py).
struct TPuzzle {
    int Size;
    int Width;
    const char* Text;
};
// Width is the square width, as in ExpectSolves, and the two 6x6 grids use squares 2 wide and 3
// wide. Adjacent string literals join into a single puzzle line.
const TPuzzle kPuzzles[] = {
    {4, 2, "2......31......1"},
    {6, 2, "....1...6.3454.1....5.2363.2...5...."},
    {6, 3, "..3...45...2.6.3....5.4.5...63...2.."},
    {9, 3, "....4....5.629.....82.1...9........3...472.8.......942.1.3.....86....21..7.16...."},
    {9, 3, ".21..5.........24.9.47.....5....4....8..6.1....3..26....9..6...7..3....21..5....8"},
    {12, 3,
     ".B.A.D..KIC.D..K...ICAB..L...CA....EI......D...F.FI....G....A...G.I.B..DG..J.B.H...I....L....JK.F...E.."
     "...."
     "JB....JL...H..CJLH...D..A.KAB..H.G.I."},
    {16, 4,
     "...JHEOBDCPGF..I.E........OF.B..I.F..CJD......M......PF.L.KA.EC.BL.I..D..KM.H.O.O..EL...C..........C.."
     "BJI"
     ".A....P....F..K...D.MI..DG.E...P..C....F....D.PEO..J..........G...NE..H.J.O.FK..B..D.AM.CE.PK.O.FD....."
     ".O"
     "......NPC..L.F..D.AG........J.G..FBNCHAJLIM..."},
};

} // namespace

TEST(SolveCommand, RatesEachPuzzleAsTheNewPuzzleLoopDoes) {
    for (const TPuzzle& p : kPuzzles) {
        SCOPED_TRACE(p.Text);
        const std::vector<std::string> args = {"--json", "--log", "--width", std::to_string(p.Width)};
        const TRun run = RunTool(args, std::string(p.Text) + "\n");
        ASSERT_EQ(run.Status, 0);
        const std::vector<nlohmann::json> objects = JsonLines(run.Out);
        ASSERT_EQ(objects.size(), 1u);
        const nlohmann::json& json = objects[0];

        // The same rating done here through the model.
        TSU99Table root;
        root.SetGeometry(p.Size, p.Width);
        for (int i = 0; i < p.Size * p.Size; ++i)
            root.GetCell(i % p.Size, i / p.Size)->SetText(std::string(1, p.Text[i]));
        // The rating runs on a copy, so root keeps the puzzle exactly as given. Its mask string is
        // then compared with the first log entry.
        TSU99Table rated;
        rated.Assign(&root);
        // The copy gets its start tick and time limit before Solve, as RatePuzzle is expected to
        // do before its own solve.
        rated.FStartTick = TickCountMs();
        rated.FTimeLimit = 10000;
        rated.Solve(true, 2, 1, 0, nullptr);

        EXPECT_EQ(json["line"], 1);
        EXPECT_EQ(json["size"], p.Size);
        EXPECT_EQ(json["width"], p.Width);
        EXPECT_EQ(json["status"], "unique");
        EXPECT_FALSE(json.contains("error"));
        EXPECT_EQ(json["solutions"], 1);
        EXPECT_EQ(json["complete"], true);
        // logicSolved and level must match the rated copy, and the level indexes the four names in
        // order.
        EXPECT_EQ(json["logicSolved"], rated.IsSolved(false));
        EXPECT_EQ(json["level"], rated.Level());
        const char* names[] = {"Easy", "Medium", "Difficult", "Evil"};
        EXPECT_EQ(json["levelName"], names[rated.Level()]);
        ExpectSolves(p.Text, json["solution"].get<std::string>(), p.Size, p.Width);
        const nlohmann::json& log = json["log"];
        // The log has one entry per solve state, in order. Each entry carries the code, the mask
        // string and the points as [x, y] pairs.
        ASSERT_EQ(static_cast<int>(log.size()), rated.SolveStateCount());
        for (int i = 0; i < rated.SolveStateCount(); ++i) {
            const TSUSolveStateTable& state = rated.GetSolveState(i);
            EXPECT_EQ(log[i]["code"], state.Code);
            EXPECT_EQ(log[i]["masks"], MaskString(state.Masks));
            ASSERT_EQ(log[i]["points"].size(), state.Points.size());
            for (size_t k = 0; k < state.Points.size(); ++k)
                EXPECT_EQ(log[i]["points"][k], (nlohmann::json{state.Points[k].X, state.Points[k].Y}));
        }
        // The masks of the first entry: the puzzle as a mask string.
        EXPECT_EQ(log[0]["masks"], root.GetMaskString());
        EXPECT_EQ(log[0]["code"], 0);
        // Only a grid that logic solved must end its log on the final grid's masks.
        if (rated.IsSolved(false)) {
            EXPECT_EQ(log.back()["masks"], rated.GetMaskString());
        }
    }
}

TEST(SolveCommand, LogEntriesListTheirPoints) {
    // A single given in row 0: the first step removes its value from row 0.
    const TRun run =
        RunTool({"--json", "--log", "--no-branch"}, std::string("..3") + std::string(13, '.') + "\n");
    ASSERT_EQ(run.Status, 0);
    const nlohmann::json json = JsonLines(run.Out).at(0);
    // Entry 0 is the start and entry 1 acts on the given at x 2, y 0. Code 3 is one of the
    // elimination codes that --stats counts.
    EXPECT_EQ(json["log"][1]["code"], 3);
    EXPECT_EQ(json["log"][1]["points"], nlohmann::json::parse("[[2,0]]"));
    EXPECT_EQ(json["status"], "unknown");
    EXPECT_EQ(json["reason"], "branching off");
    EXPECT_EQ(json["logicSolved"], false);
    // With branching off, an open grid ends as unknown, and the solution is null rather than an
    // empty string.
    EXPECT_EQ(json["solution"], nullptr);
    for (const nlohmann::json& entry : json["log"])
        EXPECT_NE(entry["code"], 16) << "no branching";
}

TEST(SolveCommand, PlainOutputAndLineNumbers) {
    const std::string input = std::string("# four puzzles\n"
                                          "\n"
                                          "  2......31......1 \r\n"
                                          "1111............\n"
                                          "1234\n") +
                              std::string(16, '.') + "\n";
    const TRun run = RunTool({}, input);
    EXPECT_EQ(run.Status, 1) << "one line was no puzzle";
    const std::vector<std::string> lines = Lines(run.Out);
    // Skipped lines give no output line, so there are four answers for six input lines.
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::string> first = Fields(lines[0]);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], "unique");
    EXPECT_EQ(first[1], "1");
    ExpectSolves("2......31......1", first[3], 4, 2);
    // Repeated givens: found before solving, whatever unit they share.
    EXPECT_EQ(Fields(lines[1]),
              (std::vector<std::string>{"invalid", "0", "-", "-", "value 1 repeats in row 1"}));
    // A line of 4 characters matches the cell count of no grid, so it is invalid before any solve,
    // with 0 solutions and "-" for level and solution.
    EXPECT_EQ(Fields(lines[2]),
              (std::vector<std::string>{"invalid", "0", "-", "-", "Line length 4 fits no puzzle size"}));
    const std::vector<std::string> empty = Fields(lines[3]);
    EXPECT_EQ(empty[0], "multiple");
    EXPECT_EQ(empty[1], "2");

    const TRun json = RunTool({"--json"}, input);
    const std::vector<std::string> texts = Lines(json.Out);
    const std::vector<nlohmann::json> objects = JsonLines(json.Out);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]["line"], 3);
    EXPECT_EQ(objects[1]["line"], 4);
    EXPECT_EQ(objects[1]["status"], "invalid");
    EXPECT_EQ(objects[1]["error"], "value 1 repeats in row 1");
    EXPECT_EQ(objects[1]["level"], nullptr) << "no level for a grid without a solution";
    EXPECT_EQ(objects[2]["line"], 5);
    // The whole text fixes the key order and shows that size and width are null when the line
    // length fits no geometry.
    EXPECT_EQ(texts[2],
              "{\"line\":5,\"size\":null,\"width\":null,\"status\":\"invalid\",\"error\":\"Line length 4 "
              "fits no puzzle size\",\"solutions\":0,\"complete\":false,\"logicSolved\":false,\"level\":null,"
              "\"levelName\":null,\"solution\":null}");
    EXPECT_EQ(objects[3]["status"], "multiple");
    // A line too short for any puzzle still gets an empty log array with --log, not a missing key.
    EXPECT_EQ(JsonLines(RunTool({"--json", "--log"}, "12\n").Out).at(0)["log"], nlohmann::json::array());
}

TEST(SolveCommand, OptionsChangeTheRating) {
    const std::string empty4 = std::string(16, '.') + "\n";
    const auto json = [](const std::vector<std::string>& AArgs, const std::string& AInput) {
        return JsonLines(RunTool(AArgs, AInput).Out).at(0);
    };
    // An empty grid gets no solution from logic alone when branching is off.
    EXPECT_EQ(json({"--json", "--no-branch"}, empty4)["solutions"], 0);
    // The limit is looked at before branching only, so it is a floor here.
    EXPECT_GE(json({"--json", "--max-solutions", "5"}, empty4)["solutions"], 5);
    // Options also accept the --name=value form.
    EXPECT_EQ(json({"--json", "--max-solutions=0"}, empty4)["solutions"], 0);
    // An empty 16 x 16 grid needs some 30 MiB of search for its two solutions.
    const std::string empty16 = std::string(256, '.') + "\n";
    EXPECT_EQ(json({"--json"}, empty16)["solutions"], 2);
    // A memory limit of 1 stops the same search before it finds its two solutions, and reports the
    // memory reason.
    const auto starved = json({"--json", "--memory-limit", "1"}, empty16);
    EXPECT_LT(starved["solutions"], 2);
    EXPECT_EQ(starved["status"], "unknown");
    EXPECT_EQ(starved["reason"], "memory budget spent");
    // 6 x 6 with squares 3 wide and 2 tall.
    EXPECT_EQ(json({"--json", "--width", "3"}, std::string(36, '.') + "\n")["width"], 3);
    const TRun badWidth = RunTool({"--json", "--width", "3"}, empty4);
    EXPECT_EQ(badWidth.Status, 1);
    EXPECT_EQ(JsonLines(badWidth.Out).at(0)["error"], "Invalid puzzle geometry (4, 3)");
    // A 4 x 4 mask string is 64 characters long, the length of an 8 x 8 puzzle.
    const std::string mask4 =
        std::string("00010002000400080002") + "000F000F000F000F000F000F000F000F000F000F000F\n";
    // The default format reads a 64-character line as 64 cells, which gives 8x8. Only --format
    // mask reads it as a 4x4 mask with four characters per cell.
    EXPECT_EQ(json({"--json", "--format", "mask"}, mask4)["size"], 4);
    EXPECT_EQ(json({"--json"}, mask4)["size"], 8);
    EXPECT_EQ(json({"--json", "--format", "chars"}, mask4)["size"], 8);
}

TEST(SolveCommand, UsageErrorsAndHelp) {
    // The bad arguments are an unknown format, non-numeric or negative numbers, 4294967296 (one
    // past the largest 32-bit unsigned value), a zero memory limit, an unknown option, a file
    // argument and a value on a flag.
    const std::vector<std::vector<std::string>> bad = {
        {"--format", "xml"},     {"--width", "x"}, {"--max-solutions", "-1"}, {"--time-limit", "4294967296"},
        {"--memory-limit", "0"}, {"--bogus"},      {"puzzles.txt"},           {"--json=yes"},
    };
    for (const auto& args : bad) {
        const TRun run = RunTool(args, std::string(16, '.') + "\n");
        EXPECT_EQ(run.Status, 2) << args[0];
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.rfind("zendrik-cli solve: ", 0), 0u) << run.Err;
        EXPECT_NE(run.Err.find("Usage: zendrik-cli solve"), std::string::npos);
    }
    for (const char* option : {"--help", "-h"}) {
        // --help wins over an earlier --json and a later unknown option. It writes usage to
        // standard output and exits 0.
        const TRun help = RunTool({"--json", option, "--bogus"}, std::string(16, '.') + "\n");
        EXPECT_EQ(help.Status, 0);
        EXPECT_EQ(help.Out.rfind("Usage: zendrik-cli solve", 0), 0u);
        EXPECT_NE(help.Out.find("Exit status:"), std::string::npos);
        EXPECT_EQ(help.Err, "");
        // Every reason an unknown line can carry is told, however the text wraps.
        std::string flat = help.Out;
        // Newlines become spaces, so a reason split across wrapped help lines still matches.
        std::replace(flat.begin(), flat.end(), '\n', ' ');
        for (const char* reason : StopReasons)
            EXPECT_NE(flat.find(reason), std::string::npos) << reason;
    }
}

TEST(SolveCommand, AnyBytesGetAnInvalidAnswer) {
    // A fixed seed makes the 200 random lines the same on every run. The lengths include the cell
    // counts of square grids, the 1024-character limit and lengths beyond it.
    std::mt19937 random(9);
    const size_t lengths[] = {1, 15, 16, 36, 64, 81, 144, 256, 324, 1024, 5000};
    std::string input;
    int lines = 0;
    for (int i = 0; i < 200; ++i) {
        // A newline byte is replaced, so each random line stays one input line.
        std::string line(lengths[random() % std::size(lengths)], ' ');
        for (char& c : line) {
            c = static_cast<char>(random() % 256);
            if (c == '\n') c = 'x';
        }
        // Skipped lines do not answer.
        if (line.find_first_not_of(" \t\r") == std::string::npos ||
            line[line.find_first_not_of(" \t\r")] == '#')
            continue;
        input += line + "\n";
        ++lines;
    }
    const TRun run = RunTool({"--json", "--log"}, input);
    // Every counted line must fail as invalid, so the run ends with status 1 and writes one answer
    // per line.
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> texts = Lines(run.Out);
    ASSERT_EQ(static_cast<int>(texts.size()), lines);
    for (const std::string& text : texts)
        EXPECT_TRUE(IsValidUtf8(text));
    for (const nlohmann::json& object : JsonLines(run.Out)) {
        EXPECT_EQ(object["status"], "invalid");
        EXPECT_TRUE(object["error"].is_string());
    }
    const TRun plain = RunTool({}, input);
    for (const std::string& line : Lines(plain.Out)) {
        // Plain output always has five fields, with the error last, and holds only tabs and
        // printable ASCII, so any other byte in a message must be escaped.
        EXPECT_EQ(Fields(line).size(), 5u);
        for (char c : line)
            EXPECT_TRUE(c == '\t' || (c >= 0x20 && c < 0x7F));
    }
}

// A search that stopped early says so instead of claiming there is no
// solution; "none" is kept for a search that looked everywhere.
TEST(SolveCommand, StatusSaysWhetherTheSearchWasComplete) {
    struct TCase {
        std::vector<std::string> Args;
        std::string Puzzle;
        const char* Status;
        const char* Reason; // nullptr: no reason field
        bool Complete;
        bool Level;
    };
    const std::string empty4(16, '.'), empty16(256, '.');
    // Each early stop gets status "unknown", complete false and its own reason. "multiple" is also
    // incomplete but has no reason. Only "unique" and "none" are complete, and "none" alone has no
    // level.
    const TCase cases[] = {
        {{"--time-limit", "0"}, empty16, "unknown", "time budget spent", false, true},
        {{"--no-branch"}, "..3" + std::string(13, '.'), "unknown", "branching off", false, true},
        {{"--max-solutions", "0"}, empty4, "unknown", "solution limit reached", false, true},
        {{}, empty4, "multiple", nullptr, false, true},
        {{}, "2......31......1", "unique", nullptr, true, true},
        // r1c3 can hold nothing: its row has 1 and 2, its column 3 and 4.
        {{}, "12....3...4.....", "none", nullptr, true, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Status + (" " + c.Puzzle));
        std::vector<std::string> args = c.Args;
        args.push_back("--json");
        const TRun run = RunTool(args, c.Puzzle + "\n");
        EXPECT_EQ(run.Status, 0);
        const nlohmann::json json = JsonLines(run.Out).at(0);
        EXPECT_EQ(json["status"], c.Status);
        EXPECT_EQ(json["complete"], c.Complete);
        if (c.Reason)
            EXPECT_EQ(json["reason"], c.Reason);
        else
            EXPECT_FALSE(json.contains("reason"));
        EXPECT_EQ(json["level"].is_number(), c.Level);

        const std::vector<std::string> plain = Fields(Lines(RunTool(c.Args, c.Puzzle + "\n").Out).at(0));
        EXPECT_EQ(plain[0], c.Status);
        // In plain output the level field is "-" exactly when JSON gives no level.
        EXPECT_EQ(plain[2] == "-", !c.Level);
        // The reason becomes a fifth plain field only when the search stopped early.
        EXPECT_EQ(plain.size(), c.Reason ? 5u : 4u);
        if (c.Reason) {
            EXPECT_EQ(plain[4], c.Reason);
        }
    }
}

// --time-limit 0 is no time at all: the start tick stays 0 and the search
// ends at its first time test, after one pass that runs the basic
// techniques up to the first that acts, and pointing only when none did.
// A clock the test sets stands at 1 ms, past that budget; at 0 ms it is not
// past it yet, and the search runs as far as it goes.
TEST(SolveCommand, NoTimeAtAllEndsTheSearchAtItsFirstTimeTest) {
    struct TCase {
        std::string Puzzle;
        uint32_t Now;
        std::vector<TStepCode> Codes; // the whole log, or its first two when the search goes on
        const char* Status;
    };
    const TCase cases[] = {
        {"1234" + std::string(12, '.'), 1, {TStepCode::SolveStart, TStepCode::EliminateInCol}, "unknown"},
        {"1....." + std::string(30, '.'), 1, {TStepCode::SolveStart, TStepCode::EliminateInRow}, "unknown"},
        {kPuzzles[3].Text, 1, {TStepCode::SolveStart, TStepCode::EliminateInRow}, "unknown"},
        {std::string(144, '.'), 1, {TStepCode::SolveStart}, "unknown"},
        {std::string(256, '.'), 1, {TStepCode::SolveStart}, "unknown"},
        {kPuzzles[3].Text, 0, {TStepCode::SolveStart, TStepCode::EliminateInRow}, "unique"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Puzzle + " at " + std::to_string(c.Now) + " ms");
        TRatingOptions options;
        options.TimeLimit = 0;
        // The clock is built from the address of the case's Now, which does not change while
        // RatePuzzle runs.
        options.Clock = TTickClock(&c.Now);
        const TRatingReport report = RatePuzzle(1, c.Puzzle, options);
        EXPECT_EQ(StatusName(report.Status), std::string(c.Status));
        ASSERT_TRUE(report.Rated);
        std::vector<TStepCode> codes;
        for (int i = 0; i < report.Rated->SolveStateCount(); ++i)
            codes.push_back(report.Rated->GetSolveStateCode(i));
        // No case may start a branch, whether the time test stops it or the search runs on.
        EXPECT_EQ(report.Rated->ChildCount(), 0);
        // At 0 ms the search runs to Solved, so only the first codes of its log are compared after
        // truncation.
        if (c.Now == 0) {
            EXPECT_TRUE(report.Finished);
            EXPECT_EQ(codes.back(), TStepCode::Solved);
            codes.resize(c.Codes.size());
            EXPECT_EQ(codes, c.Codes);
        } else {
            EXPECT_FALSE(report.Finished);
            EXPECT_EQ(report.Reason, "time budget spent");
            EXPECT_EQ(codes, c.Codes);
        }
    }
}

// The same mistake gives the same answer wherever it is.
TEST(SolveCommand, RepeatedGivensAreInvalidInEveryUnit) {
    // There is one repeat each in a row, in a column with gap 2, and in a square. In ".3..3",
    // cells (1, 0) and (0, 1) share the square of rows 1-2 and columns 1-2. A 17-character line
    // fits no size, and J on 9x9 is reported as the out-of-range value 10.
    const std::pair<std::string, std::string> cases[] = {
        {"1..1............", "value 1 repeats in row 1"},
        {"4...4...........", "value 4 repeats in column 1"},
        {"....2.......2...", "value 2 repeats in column 1"},
        {".3..3...........", "value 3 repeats in the square at rows 1-2, columns 1-2"},
        {"...............CC", "Line length 17 fits no puzzle size"},
        {"J.......J........................................................................",
         "Cell value out of range (10) at column 1, row 1"},
    };
    for (const auto& [puzzle, message] : cases) {
        SCOPED_TRACE(puzzle);
        const TRun plain = RunTool({}, puzzle + "\n");
        EXPECT_EQ(plain.Status, 1);
        EXPECT_EQ(Fields(Lines(plain.Out).at(0)),
                  (std::vector<std::string>{"invalid", "0", "-", "-", message}));
        const TRun json = RunTool({"--json", "--log"}, puzzle + "\n");
        EXPECT_EQ(json.Status, 1);
        const nlohmann::json object = JsonLines(json.Out).at(0);
        EXPECT_EQ(object["error"], message);
        EXPECT_EQ(object["level"], nullptr);
        // The log is the solve's own, ending where the repeat stopped it.
        if (!object["log"].empty()) {
            EXPECT_EQ(object["log"].back()["code"], 17);
        }
    }
}

TEST(SolveCommand, BytesOfAMessageAreKeptEscaped) {
    // The length 17 is given explicitly so the NUL at index 2 stays part of the string. That
    // leaves 16 cells and a newline.
    const std::string line("12\0.............\n", 17);
    const TRun plain = RunTool({}, line);
    EXPECT_EQ(Fields(Lines(plain.Out).at(0)).at(4), "Invalid cell value (\"\\x00\") at column 3, row 1");
    const nlohmann::json json = JsonLines(RunTool({"--json"}, line).Out).at(0);
    // JSON keeps the raw NUL in the message, and the parser decodes it back from the escaped form.
    // The plain form shows it as \x00 instead.
    EXPECT_EQ(json["error"], std::string("Invalid cell value (\"\0\") at column 3, row 1", 43));
}

namespace {

// A stream that fails on its first read, or takes no byte written to it.
struct TFailingBuffer : std::streambuf {
    // Reading throws on the first underflow, as a failing read does.
    int_type underflow() override { throw std::ios_base::failure("read failed"); }
    // Returning end of file refuses every byte written, so the output stream goes bad on its first
    // flush or overflow.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

} // namespace

TEST(SolveCommand, ReadAndWriteFailuresEndWithStatusFour) {
    TFailingBuffer failing;
    {
        std::istream in(&failing);
        std::ostringstream out, err;
        // A failed read gives status 4 and a read message on the error stream.
        EXPECT_EQ(RunSolve({}, in, out, err), 4);
        EXPECT_EQ(err.str(), "zendrik-cli solve: cannot read standard input\n");
    }
    {
        std::istringstream in("2......31......1\n2......31......1\n");
        std::ostream out(&failing);
        std::ostringstream err;
        // The input here is fine, and only the write fails, which still gives status 4.
        EXPECT_EQ(RunSolve({}, in, out, err), 4);
        EXPECT_EQ(err.str(), "zendrik-cli solve: cannot write standard output\n");
    }
}

TEST(SolveCommand, LinesLongerThanAnyPuzzleAreRefused) {
    const std::string input = std::string(1025, '.') + "\n" + "  " + std::string(1024, '.') + " \r\n" +
                              std::string(3000, '#') + "\n" + "2......31......1\n";
    const TRun run = RunTool({"--json"}, input);
    EXPECT_EQ(run.Status, 1);
    const std::vector<nlohmann::json> objects = JsonLines(run.Out);
    ASSERT_EQ(objects.size(), 3u) << "the comment line is skipped";
    EXPECT_EQ(objects[0]["error"], "Line longer than 1024 characters fits no puzzle size");
    // Only the text between the blanks counts toward the limit, so the padded 1024-character line
    // is read as a puzzle.
    EXPECT_EQ(objects[1]["size"], 16) << "blanks around a mask string do not count";
    EXPECT_EQ(objects[2]["line"], 4);
    EXPECT_EQ(objects[2]["status"], "unique");
}

// The counts of --stats are the steps of the log the level is scored from.
TEST(SolveCommand, StatsCountTheStepsOfTheLog) {
    // Each stats key counts log entries whose code is one of the listed codes. For example,
    // eliminations add up codes 2, 3 and 4.
    const std::pair<const char*, std::vector<int>> techniques[] = {
        {"eliminations", {2, 3, 4}},
        {"hiddenSinglesInSquares", {5}},
        {"hiddenSinglesInRows", {6}},
        {"hiddenSinglesInColumns", {7}},
        {"pointing", {8, 9}},
        {"claiming", {10, 11}},
        {"nakedSubsets", {12}},
        {"hiddenSubsets", {13}},
        {"xWings", {14}},
    };
    for (const TPuzzle& p : kPuzzles) {
        SCOPED_TRACE(p.Text);
        const TRun run = RunTool({"--json", "--log", "--stats", "--width", std::to_string(p.Width)},
                                 std::string(p.Text) + "\n");
        const nlohmann::json json = JsonLines(run.Out).at(0);
        for (const auto& [key, codes] : techniques) {
            int count = 0;
            for (const nlohmann::json& entry : json["log"])
                count += std::count(codes.begin(), codes.end(), entry["code"].get<int>());
            EXPECT_EQ(json["stats"][key], count) << key;
        }
        // Guesses are counted exactly when logic alone did not solve the grid.
        EXPECT_EQ(json["stats"]["guesses"] > 0, json["logicSolved"] == false);
        const std::vector<std::string> plain = Fields(
            Lines(RunTool({"--stats", "--width", std::to_string(p.Width)}, std::string(p.Text) + "\n").Out)
                .at(0));
        ASSERT_EQ(plain.size(), 5u);
        // The plain fifth field lists the stats as text, and its naked-subset count must equal the
        // JSON one.
        EXPECT_NE(plain[4].find("naked subsets: " + std::to_string(json["stats"]["nakedSubsets"].get<int>())),
                  std::string::npos)
            << plain[4];
    }
}
