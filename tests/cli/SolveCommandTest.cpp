#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "cli/SolveCommand.h"
#include "model/Sudoku.h"

namespace {

struct TRun {
    int Status;
    std::string Out;
    std::string Err;
};

TRun RunTool(const std::vector<std::string>& AArgs, const std::string& AInput) {
    std::istringstream in(AInput);
    std::ostringstream out, err;
    const int status = RunSolve(AArgs, in, out, err);
    return {status, out.str(), err.str()};
}

std::vector<std::string> Lines(const std::string& AText) {
    std::vector<std::string> lines;
    std::istringstream in(AText);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& ALine) {
    std::vector<std::string> fields;
    std::istringstream in(ALine);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

// The raw JSON text of a top-level key's value (strings keep their quotes);
// enough for the flat objects the tool writes, whose only nested value is
// the log, written last.
std::string Field(const std::string& AJson, const std::string& AKey) {
    const std::string tag = "\"" + AKey + "\":";
    const size_t start = AJson.find(tag);
    if (start == std::string::npos) return "<missing>";
    size_t at = start + tag.size();
    if (AKey == "log") return AJson.substr(at, AJson.size() - 1 - at);
    size_t end = at;
    if (AJson[at] == '"') {
        for (end = at + 1; AJson[end] != '"'; ++end)
            if (AJson[end] == '\\') ++end;
        ++end;
    } else {
        while (AJson[end] != ',' && AJson[end] != '}')
            ++end;
    }
    return AJson.substr(at, end - at);
}

std::string Unquoted(const std::string& AValue) {
    return AValue.substr(1, AValue.size() - 2);
}

int Count(const std::string& AText, const std::string& APart) {
    int count = 0;
    for (size_t at = AText.find(APart); at != std::string::npos; at = AText.find(APart, at + 1))
        ++count;
    return count;
}

// Checks, without the solver, that ASolution is a complete grid in which no
// row, column or square repeats a value and that keeps every given.
void ExpectSolves(const std::string& APuzzle, const std::string& ASolution, int ASize, int AWidth) {
    ASSERT_EQ(ASolution.size(), APuzzle.size());
    const int h = ASize / AWidth;
    for (int y = 0; y < ASize; ++y)
        for (int x = 0; x < ASize; ++x) {
            const char c = ASolution[y * ASize + x];
            ASSERT_NE(c, '.');
            const char given = APuzzle[y * ASize + x];
            EXPECT_TRUE(given == '.' || std::toupper(given) == c);
            for (int i = 0; i < ASize; ++i) {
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
        const std::vector<std::string> lines = Lines(run.Out);
        ASSERT_EQ(lines.size(), 1u);
        const std::string& json = lines[0];

        // The same rating done here through the model.
        TSU99Table root;
        root.SetGeometry(p.Size, p.Width);
        for (int i = 0; i < p.Size * p.Size; ++i)
            root.GetCell(i % p.Size, i / p.Size)->SetText(std::string(1, p.Text[i]));
        TSU99Table rated;
        rated.Assign(&root);
        rated.FStartTick = GetTickCount();
        rated.FTimeLimit = 10000;
        rated.Solve(true, 2, 1, 0, nullptr);

        EXPECT_EQ(Field(json, "line"), "1");
        EXPECT_EQ(Field(json, "size"), std::to_string(p.Size));
        EXPECT_EQ(Field(json, "width"), std::to_string(p.Width));
        EXPECT_EQ(Field(json, "status"), "\"unique\"");
        EXPECT_EQ(Field(json, "error"), "<missing>");
        EXPECT_EQ(Field(json, "solutions"), "1");
        EXPECT_EQ(Field(json, "logicSolved"), rated.IsSolved(false) ? "true" : "false");
        EXPECT_EQ(Field(json, "level"), std::to_string(rated.Level()));
        const char* names[] = {"\"Easy\"", "\"Medium\"", "\"Difficult\"", "\"Evil\""};
        EXPECT_EQ(Field(json, "levelName"), names[rated.Level()]);
        ExpectSolves(p.Text, Unquoted(Field(json, "solution")), p.Size, p.Width);
        const std::string log = Field(json, "log");
        EXPECT_EQ(Count(log, "\"code\":"), rated.SolveStateCount());
        EXPECT_EQ(log.rfind("[{\"code\":0,\"points\":[],\"masks\":", 0), 0u);
        // Every entry's masks: a mask string of the grid's size.
        const std::string tag = "\"masks\":\"";
        for (size_t at = log.find(tag); at != std::string::npos; at = log.find(tag, at + 1)) {
            const size_t length = log.find('"', at + tag.size()) - (at + tag.size());
            EXPECT_EQ(length, static_cast<size_t>(4 * p.Size * p.Size));
        }
        // The masks of the first entry: the puzzle as a mask string.
        EXPECT_NE(log.find("\"masks\":\"" + root.GetMaskString() + "\""), std::string::npos);
        if (rated.IsSolved(false)) {
            EXPECT_NE(log.rfind("{\"code\":1,\"points\":[],\"masks\":\"" + rated.GetMaskString() + "\"}]"),
                      std::string::npos);
        }
    }
}

TEST(SolveCommand, LogEntriesListTheirPoints) {
    // A single given in row 0: the first step removes its value from row 0.
    const TRun run =
        RunTool({"--json", "--log", "--no-branch"}, std::string("..3") + std::string(13, '.') + "\n");
    ASSERT_EQ(run.Status, 0);
    EXPECT_NE(run.Out.find("{\"code\":3,\"points\":[[2,0]],\"masks\":\""), std::string::npos);
    EXPECT_EQ(Field(run.Out, "status"), "\"none\"");
    EXPECT_EQ(Field(run.Out, "logicSolved"), "false");
    EXPECT_EQ(Field(run.Out, "solution"), "null");
    EXPECT_EQ(Count(run.Out, "{\"code\":16"), 0) << "no branching";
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
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::string> first = Fields(lines[0]);
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0], "unique");
    EXPECT_EQ(first[1], "1");
    ExpectSolves("2......31......1", first[3], 4, 2);
    // Repeated givens: Solve raises on the copy; the line still made a grid.
    const std::vector<std::string> repeated = Fields(lines[1]);
    ASSERT_EQ(repeated.size(), 5u);
    EXPECT_EQ(repeated[0], "invalid");
    EXPECT_EQ(repeated[1], "0");
    EXPECT_EQ(repeated[3], "-");
    EXPECT_EQ(repeated[4], "An entity cannot have no possible value");
    EXPECT_EQ(Fields(lines[2]),
              (std::vector<std::string>{"invalid", "0", "-", "-", "Line length 4 fits no puzzle size"}));
    const std::vector<std::string> empty = Fields(lines[3]);
    EXPECT_EQ(empty[0], "multiple");
    EXPECT_EQ(empty[1], "2");

    const TRun json = RunTool({"--json"}, input);
    const std::vector<std::string> objects = Lines(json.Out);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(Field(objects[0], "line"), "3");
    EXPECT_EQ(Field(objects[1], "line"), "4");
    EXPECT_EQ(Field(objects[1], "status"), "\"invalid\"");
    EXPECT_EQ(Field(objects[1], "error"), "\"An entity cannot have no possible value\"");
    EXPECT_NE(Field(objects[1], "level"), "null") << "computed from the table as the exception left it";
    EXPECT_EQ(Field(objects[2], "line"), "5");
    EXPECT_EQ(objects[2],
              "{\"line\":5,\"size\":null,\"width\":null,\"status\":\"invalid\",\"error\":\"Line length 4 "
              "fits no puzzle size\",\"solutions\":0,\"logicSolved\":false,\"level\":null,\"levelName\":null,"
              "\"solution\":null}");
    EXPECT_EQ(Field(objects[3], "status"), "\"multiple\"");
    EXPECT_EQ(Field(Lines(RunTool({"--json", "--log"}, "12\n").Out)[0], "log"), "[]");
}

TEST(SolveCommand, OptionsChangeTheRating) {
    const std::string empty4 = std::string(16, '.') + "\n";
    EXPECT_EQ(Field(RunTool({"--json", "--no-branch"}, empty4).Out, "solutions"), "0");
    // The limit is looked at before branching only, so it is a floor here.
    EXPECT_GE(std::stoi(Field(RunTool({"--json", "--max-solutions", "5"}, empty4).Out, "solutions")), 5);
    EXPECT_EQ(Field(RunTool({"--json", "--max-solutions=0"}, empty4).Out, "solutions"), "0");
    // An empty 16 x 16 grid needs some 30 MiB of search for its two solutions.
    const std::string empty16 = std::string(256, '.') + "\n";
    EXPECT_EQ(Field(RunTool({"--json"}, empty16).Out, "solutions"), "2");
    EXPECT_LT(std::stoi(Field(RunTool({"--json", "--memory-limit", "1"}, empty16).Out, "solutions")), 2);
    // 6 x 6 with squares 3 wide and 2 tall.
    EXPECT_EQ(Field(RunTool({"--json", "--width", "3"}, std::string(36, '.') + "\n").Out, "width"), "3");
    const TRun badWidth = RunTool({"--json", "--width", "3"}, empty4);
    EXPECT_EQ(badWidth.Status, 1);
    EXPECT_EQ(Field(badWidth.Out, "error"), "\"Invalid puzzle geometry (4, 3)\"");
    // A 4 x 4 mask string is 64 characters long, the length of an 8 x 8 puzzle.
    const std::string mask4 =
        std::string("00010002000400080002") + "000F000F000F000F000F000F000F000F000F000F000F\n";
    EXPECT_EQ(Field(RunTool({"--json", "--format", "mask"}, mask4).Out, "size"), "4");
    EXPECT_EQ(Field(RunTool({"--json"}, mask4).Out, "size"), "8");
    EXPECT_EQ(Field(RunTool({"--json", "--format", "chars"}, mask4).Out, "size"), "8");
}

TEST(SolveCommand, UsageErrorsAndHelp) {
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
    const TRun help = RunTool({"--help"}, std::string(16, '.') + "\n");
    EXPECT_EQ(help.Status, 0);
    EXPECT_EQ(help.Out.rfind("Usage: zendrik-cli solve", 0), 0u);
    EXPECT_EQ(help.Err, "");
}

TEST(SolveCommand, AnyBytesGetAnInvalidAnswer) {
    std::mt19937 random(9);
    const size_t lengths[] = {1, 15, 16, 36, 64, 81, 144, 256, 324, 1024, 5000};
    std::string input;
    int lines = 0;
    for (int i = 0; i < 200; ++i) {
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
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> objects = Lines(run.Out);
    ASSERT_EQ(static_cast<int>(objects.size()), lines);
    for (const std::string& object : objects) {
        EXPECT_TRUE(IsValidUtf8(object));
        EXPECT_EQ(Field(object, "status"), "\"invalid\"");
        EXPECT_NE(Field(object, "error"), "<missing>");
        EXPECT_EQ(object.back(), '}');
    }
    const TRun plain = RunTool({}, input);
    for (const std::string& line : Lines(plain.Out)) {
        EXPECT_EQ(Fields(line).size(), 5u);
        for (char c : line)
            EXPECT_TRUE(c == '\t' || (c >= 0x20 && c < 0x7F));
    }
}
