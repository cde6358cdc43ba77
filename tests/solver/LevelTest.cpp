/*
 * Checks TSU99Table::Level against 9 x 9 tables whose logs hold chosen counts of step codes and
 * whose grids have a chosen number of open cells. Each case name gives the score S that the log
 * should reach and the level it maps to, from 0 to 3. The last test shows that a branch child
 * rates with the open cells of its root, not its own.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "Grids.h"

namespace {

// A root whose log holds ACounts entries of each code (in code order) and
// which has AEmpty unsolved cells.
void MakeLog(TSU99Table& ATable, const std::map<TStepCode, int>& ACounts, int AEmpty) {
    // A fixed seed gives every call the same solution. The first 81-AEmpty cells in row-major
    // order get their values and the last AEmpty stay open. The table must already be 9 x 9, since
    // no geometry is set here.
    std::mt19937 random(1);
    const auto grid = RandomSolution(9, 3, random);
    for (int i = 0; i < 81 - AEmpty; ++i)
        ATable.GetCell(i % 9, i / 9)->SetValue(grid[i / 9][i % 9]);
    // The map iterates in key order, so the entries are grouped by code in enum order, not in any
    // solving order.
    for (const auto& [code, count] : ACounts)
        for (int i = 0; i < count; ++i)
            ATable.AddSolveState(code);
}

} // namespace

TEST(Level, ScoreFromTheLog) {
    struct TCase {
        const char* Name;
        std::map<TStepCode, int> Counts;
        int Empty;
        int Level;
    };
    using enum TStepCode;
    const TCase cases[] = {
        {"40 entries of unweighted codes, solved: S = -1",
         {{SolveStart, 1}, {EliminateInCol, 13}, {EliminateInRow, 13}, {EliminateInSquare, 12}, {Solved, 1}},
         0,
         0},
        {"80 entries with 12 square singles: S = -1 + 1 + 3",
         {{SolveStart, 1}, {EliminateInRow, 66}, {HiddenSingleInSquare, 12}, {Solved, 1}},
         0,
         1},
        {"the same with 8 pointing steps: S = 19",
         {{SolveStart, 1}, {EliminateInRow, 58}, {HiddenSingleInSquare, 12}, {PointingRow, 8}, {Solved, 1}},
         0,
         2},
        {"one claiming step makes S = 4 difficult",
         {{SolveStart, 1}, {EliminateInRow, 10}, {ClaimingCol, 1}},
         0,
         2},
        {"one hidden subset", {{SolveStart, 1}, {HiddenSubset, 1}, {Solved, 1}}, 0, 3},
        {"one X-wing", {{SolveStart, 1}, {XWing, 1}, {Solved, 1}}, 0, 3},
        {"logic stopped with 45 cells open: S = 0", {{SolveStart, 1}, {EliminateInRow, 19}}, 45, 0},
        {"never solved, 81 cells open: S = 1", {}, 81, 0},
        {"60 open cells weigh 1, 50 entries 1, one naked subset 5: S = 7",
         {{SolveStart, 1}, {EliminateInRow, 48}, {NakedSubset, 1}},
         60,
         1},
        {"S = 8 is medium",
         {{SolveStart, 1}, {EliminateInRow, 48}, {NakedSubset, 1}, {PointingCol, 1}},
         59,
         1},
        {"S = 9 is difficult",
         {{SolveStart, 1}, {EliminateInRow, 47}, {NakedSubset, 1}, {PointingCol, 1}},
         60,
         2},
        {"singles count per kind: 3 + 3 + 3 weigh nothing, S = 8",
         {{SolveStart, 1},
          {HiddenSingleInSquare, 3},
          {HiddenSingleInRow, 3},
          {HiddenSingleInCol, 3},
          {NakedSubset, 1},
          {PointingCol, 2}},
         0,
         1},
        {"S = 25 is not evil",
         {{EliminateInRow, 50}, {NakedSubset, 4}, {PointingCol, 2}, {HiddenSingleInSquare, 4}},
         0,
         2},
        {"S = 26 is evil", {{EliminateInRow, 51}, {NakedSubset, 4}, {PointingCol, 2}}, 60, 3},
        {"start, solved, eliminations, branch start and contradiction weigh only through the count",
         {{SolveStart, 10},
          {Solved, 10},
          {EliminateInCol, 10},
          {EliminateInSquare, 10},
          {BranchStart, 10},
          {Contradiction, 9}},
         0,
         0},
        {"100 entries weigh 2: S = 3", {{EliminateInRow, 99}, {PointingCol, 1}}, 0, 1},
        {"99 entries weigh 1: S = 2", {{EliminateInRow, 98}, {PointingCol, 1}}, 0, 0},
    };
    // A fresh table per case, so no log carries over.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table table;
        MakeLog(table, c.Counts, c.Empty);
        EXPECT_EQ(table.Level(), c.Level);
    }
}

TEST(Level, OpenCellsAreCountedOnTheRoot) {
    // A branch child that is solved still rates by how far logic got on the root.
    TSU99Table root;
    // Root has 75 open cells and an empty log.
    MakeLog(root, {}, 75);
    TSU99Table& child = TSU99Table::CreateChild(root);
    std::mt19937 random(1);
    // Seed 1 again gives MakeLog's solution, so the child's full grid agrees with the root's
    // givens.
    const auto grid = RandomSolution(9, 3, random);
    for (int i = 0; i < 81; ++i)
        child.GetCell(i % 9, i / 9)->SetValue(grid[i / 9][i % 9]);
    child.AddSolveState(TStepCode::EliminateInRow);
    // The child itself has no open cells, so any open-cell weight in its level must come from the
    // root.
    EXPECT_EQ(child.EmptyCellCount(), 0);
    EXPECT_EQ(root.Level(), 0); // (75 - 30) / 30 = 1
    child.AddSolveState(TStepCode::PointingRow);
    EXPECT_EQ(child.Level(), 1); // 1 + 2 = 3
    // Filling the child leaves the root's open count as it was.
    EXPECT_EQ(root.EmptyCellCount(), 75);
}
