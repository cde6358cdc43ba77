// The generator's removal test must answer exactly as a full solve without
// branching does, on the puzzles the generator walks through: from a full
// grid, cells emptied one by one in random order, each kept empty only while
// the solver still finishes the puzzle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "generator/Generator.h"
#include "generator/LogicCheck.h"
#include "model/Sudoku.h"
#include "model/Tick.h"

namespace {

struct Geometry {
    int n, w, fills;
};

// What the removal test stands for: a solve without branching against the
// known solution, then one solution counted.
bool SolverFinishes(const TSU99Table& APuzzle, const TSU99Table& ASolution) {
    TSU99Table check;
    check.Assign(&APuzzle);
    check.FStartTick = TickCountMs();
    check.FTimeLimit = 600000;
    try {
        check.Solve(false, 2, 1, 0, &ASolution);
    } catch (const Exception&) {
        // A contradiction leaves the grid unsolved, which the count says.
    }
    return check.CountSolutions() == 1;
}

// A 4 x 4 grid (2 x 2 squares) with the values of ARows, top row first.
void Fill4x4(TSU99Table& AGrid, const std::array<const char*, 4>& ARows) {
    AGrid.SetGeometry(4, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            AGrid.GetCell(x, y)->SetValue(ARows[y][x] - '0');
}

} // namespace

TEST(LogicCheck, AnswersAsTheSolverAlongRemovalWalks) {
    const Geometry geometries[] = {{4, 2, 20}, {6, 2, 10}, {6, 3, 10}, {8, 2, 6},  {8, 4, 6},
                                   {9, 3, 40}, {10, 5, 4}, {12, 2, 2}, {12, 3, 3}, {12, 4, 3},
                                   {14, 7, 2}, {15, 5, 2}, {16, 2, 1}, {16, 4, 4}, {16, 8, 2},
                                   {10, 2, 2}, {12, 6, 1}, {14, 2, 1}, {15, 3, 1}, {5, 5, 4},
                                   {9, 9, 4},  {16, 16, 1}};
    int solved = 0, stuck = 0;
    for (const Geometry& g : geometries)
        for (int fill = 0; fill < g.fills; ++fill) {
            SCOPED_TRACE(testing::Message() << g.n << "x" << g.n << " width " << g.w << " fill " << fill);
            TSU99Table solution;
            solution.SetGeometry(g.n, g.w);
            TRandomSource random(static_cast<uint64_t>(100 * g.n + fill));
            solution.FillRandomSolution(false, random);
            ASSERT_TRUE(solution.IsSolved(false));
            solution.ClearSolveStates();

            TLogicCheck check(solution);
            TSU99Table puzzle;
            puzzle.Assign(&solution);
            std::vector<int> order(static_cast<size_t>(g.n * g.n));
            for (int k = 0; k < g.n * g.n; ++k)
                order[k] = k;
            std::shuffle(order.begin(), order.end(), std::mt19937(static_cast<unsigned>(fill)));
            // The generator's form, which holds the puzzle and empties from
            // puzzles that solve (the walk keeps only those).
            TLogicCheck held(solution);
            for (const int k : order) {
                TSUCell* cell = puzzle.GetCell(k % g.n, k / g.n);
                const uint16_t given = cell->GetPossible();
                cell->Clear();
                const bool expected = SolverFinishes(puzzle, solution);
                ASSERT_EQ(check.Solves(puzzle, TickCountMs(), 600000), expected)
                    << "after emptying cell " << k << ", puzzle " << puzzle.GetMaskString();
                ASSERT_EQ(held.Given(k), given);
                ASSERT_EQ(held.SolvesWithout(k, TickCountMs(), 600000), expected)
                    << "after emptying cell " << k << " (held), puzzle " << puzzle.GetMaskString();
                (expected ? solved : stuck)++;
                if (!expected) {
                    cell->SetPossible(given);
                    held.GiveBack(k);
                }
            }
        }
    // The walks must reach both answers, or the comparison shows nothing.
    EXPECT_GT(solved, 2000);
    EXPECT_GT(stuck, 1000);
}

TEST(LogicCheck, RefusesAPuzzleWhoseLogicEndsOffTheKnownSolution) {
    // A grid with two solutions logic cannot decide, and a full grid that is
    // a different solution from the one the check knows.
    TSU99Table solution;
    Fill4x4(solution, {"1234", "3412", "2143", "4321"});
    TLogicCheck check(solution);

    TSU99Table empty;
    empty.SetGeometry(4, 2);
    EXPECT_FALSE(check.Solves(empty, TickCountMs(), 600000));

    TSU99Table other;
    Fill4x4(other, {"1234", "3412", "2341", "4123"});
    ASSERT_TRUE(other.IsSolved(false));
    EXPECT_FALSE(check.Solves(other, TickCountMs(), 600000));
    EXPECT_TRUE(check.Solves(solution, TickCountMs(), 600000));
}
