/*
 * Runs the explain subcommand through RunCommand on small 4x4 grids and checks the lines it
 * writes, in English and in French, along with its exit status and its refusal of bad options.
 * Each test passes a whole input text and looks at the captured output, error text and status. The
 * first test adds an invalid second line, so that one run shows both a worked puzzle and a
 * per-line error, with status 1.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "ToolRun.h"
#include "cli/ExplainCommand.h"

namespace {

TRun Explain(const std::vector<std::string>& AArgs, const std::string& AInput) {
    return RunCommand(RunExplain, AArgs, AInput);
}

// Has compares whole lines, so an expected line must match exactly, including its leading spaces.
bool Has(const std::vector<std::string>& ALines, const std::string& ALine) {
    return std::find(ALines.begin(), ALines.end(), ALine) != ALines.end();
}

// Two solutions: 1 2 / 2 1 or 2 1 / 1 2 in r1c1, r1c2, r3c1, r3c2.
const char kTwoSolutions[] = "..343412..434321\n";

} // namespace

TEST(ExplainCommand, EachPuzzleInBothLanguages) {
    struct TCase {
        std::vector<std::string> Args;
        std::vector<std::string> Lines; // each must appear
    };
    // Each case lists lines that must appear somewhere in the output, not the whole output. Both
    // cases expect the same counts, 12 of 16 cells given and 4 open, in their own language.
    const TCase cases[] = {
        {{},
         {"line 1: multiple", "Start: 12 of 16 cells hold a value.", "Logic stops with 4 cells open.",
          "Guess: 1 in r1c1: solves the grid.",
          "  Elimination in row 1: values solved in r1c1 removed: 1 from r1c2. Now solved: r1c2 = 2.",
          "Level: Easy, score 0 (open cells 4: +0, log entries 3: +0); a score below 3 is Easy.",
          "line 2: invalid: value 1 repeats in row 1"}},
        {{"--lang", "fr"},
         {"ligne 1 : multiple", "Début : 12 cases sur 16 ont une valeur.",
          "Supposition : 2 en L1C1 : la grille est résolue.",
          "Niveau : Facile, score 0 (cases ouvertes 4 : +0, étapes 3 : +0) ; un score sous 3 donne Facile.",
          "ligne 2 : invalid : la valeur 1 se répète dans la ligne 1"}},
    };
    for (const TCase& c : cases) {
        const TRun run = Explain(c.Args, std::string(kTwoSolutions) + "1..1............\n");
        EXPECT_EQ(run.Status, 1) << "the second line is invalid";
        const std::vector<std::string> lines = Lines(run.Out);
        for (const std::string& line : c.Lines)
            EXPECT_TRUE(Has(lines, line)) << line << "\n" << run.Out;
        EXPECT_EQ(lines.back(), "") << "a blank line ends each puzzle";
    }
}

TEST(ExplainCommand, NoLevelForAGridWithoutSolution) {
    // Row 1 holds 1 and 2 and column 3 holds 3 and 4, so r1c3 has no candidate. "none" is an
    // answer, not an invalid line, so the status stays 0.
    const TRun run = Explain({}, "12....3...4.....\n");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Out.find("Level:"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("line 1: none\n"), std::string::npos);
    EXPECT_NE(run.Out.find("Contradiction: r1c3 has no candidate left."), std::string::npos) << run.Out;
}

TEST(ExplainCommand, Refusals) {
    // An unknown language, an unknown option and a time limit that is not a number are each
    // refused with status 2.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--lang", "de"}, {"--bogus"}, {"--time-limit", "x"}}) {
        const TRun run = Explain(args, kTwoSolutions);
        EXPECT_EQ(run.Status, 2);
        // rfind with position 0 returns 0 only when Err starts with the prefix.
        EXPECT_EQ(run.Err.rfind("zendrik-cli explain: ", 0), 0u) << run.Err;
        EXPECT_EQ(run.Out, "");
    }
}
