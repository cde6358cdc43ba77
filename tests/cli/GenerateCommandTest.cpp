/*
 * Drives the generate subcommand directly through RunGenerate, with an empty input stream, and
 * checks the tab-separated or JSON lines it prints. The tests cover these points: seeded output
 * must not change with the job count, and the level written must match the level the solve command
 * gives. The geometry, level, count, attempt and symmetry options must be kept or refused with
 * status 2, and a level that cannot be reached ends the run with status 3. Fields splits the
 * output into lines of tab-separated fields, and the level test feeds the generated puzzles back
 * into RunSolve as input.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "JsonLines.h"
#include "cli/GenerateCommand.h"
#include "cli/SolveCommand.h"

namespace {

struct TRun {
    int Status;
    std::string Out, Err;
};

TRun Generate(const std::vector<std::string>& AArgs) {
    std::istringstream in;
    std::ostringstream out, err;
    const int status = RunGenerate(AArgs, in, out, err);
    return {status, out.str(), err.str()};
}

// Fields splits the text at newlines, then each line at tabs. An empty line gives an empty field
// list, and a trailing tab adds no empty last field because getline fails at the end of the
// stream.
std::vector<std::vector<std::string>> Fields(const std::string& AText) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream stream(AText);
    for (std::string line; std::getline(stream, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string field; std::getline(cells, field, '\t');)
            fields.push_back(field);
        lines.push_back(fields);
    }
    return lines;
}

} // namespace

TEST(GenerateCommand, SeededOutputDoesNotDependOnTheNumberOfJobs) {
    // The same seed with 1 and with 2 jobs must give identical text. Seed 100 must give different
    // text, which shows the seed drives the output.
    const TRun one = Generate({"--size", "6", "--count", "6", "--seed", "99", "--jobs", "1"});
    const TRun two = Generate({"--size", "6", "--count", "6", "--seed", "99", "--jobs", "2"});
    const TRun other = Generate({"--size", "6", "--count", "6", "--seed", "100"});
    ASSERT_EQ(one.Status, 0) << one.Err;
    EXPECT_EQ(one.Out, two.Out);
    EXPECT_NE(one.Out, other.Out);
    EXPECT_EQ(Fields(one.Out).size(), 6u);
}

TEST(GenerateCommand, PuzzlesComeOutAtTheLevelAskedAndSolveRatesThemSo) {
    // The level is given as a lower-case name, as a number and as a capitalised name. With no
    // --size, each puzzle has 81 cells.
    for (const char* level : {"easy", "1", "Difficult"}) {
        const TRun run = Generate({"--level", level, "--count", "2", "--seed", "5"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        std::string puzzles;
        std::vector<std::string> names;
        for (const auto& fields : Fields(run.Out)) {
            // A line holds three fields: the puzzle, its level name and the solution the solve
            // command writes in its fourth field.
            ASSERT_EQ(fields.size(), 3u);
            ASSERT_EQ(fields[0].size(), 81u);
            puzzles += fields[0] + "\n";
            names.push_back(fields[1]);
        }
        // Both puzzles of a run carry the same level name, since a single level was asked for.
        EXPECT_EQ(names[0], names[1]);
        std::istringstream in(puzzles);
        std::ostringstream out, err;
        // The generated puzzles, one per line, go back through RunSolve with default options. Each
        // must come out unique, with the level in field 2 and the solution in field 3 equal to
        // what generate wrote.
        ASSERT_EQ(RunSolve({}, in, out, err), 0);
        const auto rated = Fields(out.str());
        const auto generated = Fields(run.Out);
        for (size_t i = 0; i < rated.size(); ++i) {
            EXPECT_EQ(rated[i][0], "unique");
            EXPECT_EQ(rated[i][2], generated[i][1]);
            EXPECT_EQ(rated[i][3], generated[i][2]);
        }
    }
}

TEST(GenerateCommand, JsonCarriesThePuzzleInBothForms) {
    const TRun run = Generate({"--size", "4", "--json", "--seed", "1"});
    ASSERT_EQ(run.Status, 0);
    const std::vector<nlohmann::json> objects = JsonLines(run.Out);
    ASSERT_EQ(objects.size(), 1u);
    const nlohmann::json& json = objects[0];
    EXPECT_EQ(json["size"], 4);
    EXPECT_EQ(json["width"], 2);
    EXPECT_EQ(json["level"], 0);
    EXPECT_EQ(json["levelName"], "Easy");
    EXPECT_EQ(json["puzzle"].get<std::string>().size(), 16u);
    // The mask string is 64 characters for 16 cells, so four characters per cell.
    EXPECT_EQ(json["mask"].get<std::string>().size(), 64u);
    EXPECT_EQ(json["solution"].get<std::string>().size(), 16u);
    EXPECT_GE(json["attempts"], 1);
    EXPECT_TRUE(json["ms"].is_number());
}

TEST(GenerateCommand, RefusalsEndWithStatusTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message shows the size and width the tool worked with, including the width it took when
    // none was given. For example, size 20 is reported with width 4.
    const Case cases[] = {
        {{"--size", "7"}, "Invalid puzzle geometry (7, 1)"},
        {{"--size", "9", "--width", "2"}, "Invalid puzzle geometry (9, 2)"},
        {{"--size", "20"}, "Invalid puzzle geometry (20, 4)"},
        {{"--level", "hard"}, "--level"},
        {{"--count", "x"}, "count"},
        {{"--frobnicate"}, "frobnicate"},
    };
    for (const Case& c : cases) {
        const TRun run = Generate(c.args);
        EXPECT_EQ(run.Status, 2) << c.message;
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
        EXPECT_TRUE(run.Out.empty());
    }
}

// A level that does not come out ends the run: the puzzles made so far are
// written and the exit status is its own.
TEST(GenerateCommand, RunningOutOfAttemptsEndsWithStatusThree) {
    struct TCase {
        std::vector<std::string> Args;
        size_t Written;
        const char* Message;
    };
    // In the first case no 4x4 grid rates Medium within 20 attempts, so nothing is written. In the
    // second case the run stops at the third puzzle after writing two.
    const TCase cases[] = {
        {{"--size", "4", "--level", "medium", "--max-attempts", "20"},
         0,
         "zendrik-cli generate: no Medium 4x4 puzzle came out in 20 attempts (--max-attempts)\n"},
        // With this seed the first two puzzles rate Medium at once, the third does not.
        {{"--level", "medium", "--max-attempts", "1", "--count", "3", "--seed", "3"},
         2,
         "zendrik-cli generate: no Medium 9x9 puzzle came out in 1 attempts (--max-attempts)\n"},
    };
    for (const TCase& c : cases) {
        const TRun run = Generate(c.Args);
        // Status 3 still keeps the puzzles already made, and every written line must be Medium.
        EXPECT_EQ(run.Status, 3);
        EXPECT_EQ(run.Err, c.Message);
        const auto lines = Fields(run.Out);
        ASSERT_EQ(lines.size(), c.Written);
        for (const auto& fields : lines)
            EXPECT_EQ(fields.at(1), "Medium");
    }
    // Zero attempts is a usage error with status 2, not an exhausted run with status 3.
    EXPECT_EQ(Generate({"--max-attempts", "0"}).Status, 2);
}

// The emptied cells of a puzzle are symmetric under every kind asked for.
TEST(GenerateCommand, SymmetryKinds) {
    struct TCase {
        const char* Kinds;
        std::vector<int> Check; // kinds whose symmetry the givens must have
    };
    // Asking for both left-right and top-bottom also checks kind 5, because mirroring in both
    // directions gives the half turn.
    const TCase cases[] = {
        {"left-right", {1}},   {"top-bottom", {2}}, {"diagonal", {3}},
        {"antidiagonal", {4}}, {"5", {5}},          {"left-right,top-bottom", {1, 2, 5}},
    };
    // n must equal --size 6, because the puzzle string is read as n rows of n cells.
    const int n = 6;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Kinds);
        const TRun run = Generate({"--size", "6", "--symmetry", c.Kinds, "--count", "3", "--seed", "4"});
        ASSERT_EQ(run.Status, 0) << run.Err;
        for (const auto& fields : Fields(run.Out)) {
            const std::string& puzzle = fields.at(0);
            // empty indexes row by row, so cell (x, y) sits at y * n + x.
            const auto empty = [&](int x, int y) { return puzzle[static_cast<size_t>(y * n + x)] == '.'; };
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    for (const int kind : c.Check) {
                        // Kind 1 mirrors x, kind 2 mirrors y, kind 3 swaps x and y, kind 4
                        // reflects across the other diagonal and kind 5 turns the grid half round.
                        // For example, on 6x6 kind 4 maps (1, 0) to (5, 4).
                        const int px = kind == 1 || kind == 5 ? n - 1 - x
                                       : kind == 3            ? y
                                       : kind == 4            ? n - 1 - y
                                                              : x;
                        const int py = kind == 2 || kind == 5 ? n - 1 - y
                                       : kind == 3            ? x
                                       : kind == 4            ? n - 1 - x
                                                              : y;
                        EXPECT_EQ(empty(x, y), empty(px, py)) << puzzle << " kind " << kind;
                    }
        }
    }
    // An unknown symmetry name is refused with status 2, and the error quotes the name.
    const TRun bad = Generate({"--symmetry", "spiral"});
    EXPECT_EQ(bad.Status, 2);
    EXPECT_NE(bad.Err.find("'spiral'"), std::string::npos);
}
