#include <gtest/gtest.h>

#include <map>
#include <random>

#include "Grids.h"

namespace {

// A root whose log holds ACounts entries of each code (in code order) and
// which has AEmpty unsolved cells.
void MakeLog(TSU99Table& ATable, const std::map<int, int>& ACounts, int AEmpty) {
    std::mt19937 random(1);
    const auto grid = RandomSolution(9, 3, random);
    for (int i = 0; i < 81 - AEmpty; ++i)
        ATable.GetCell(i % 9, i / 9)->SetValue(grid[i / 9][i % 9]);
    for (const auto& [code, count] : ACounts)
        for (int i = 0; i < count; ++i)
            ATable.AddSolveState(static_cast<uint8_t>(code));
}

} // namespace

TEST(Level, ScoreFromTheLog) {
    struct TCase {
        const char* Name;
        std::map<int, int> Counts;
        int Empty;
        int Level;
    };
    const TCase cases[] = {
        {"40 entries of unweighted codes, solved: S = -1", {{0, 1}, {2, 13}, {3, 13}, {4, 12}, {1, 1}}, 0, 0},
        {"80 entries with 12 square singles: S = -1 + 1 + 3", {{0, 1}, {3, 66}, {5, 12}, {1, 1}}, 0, 1},
        {"the same with 8 pointing steps: S = 19", {{0, 1}, {3, 58}, {5, 12}, {8, 8}, {1, 1}}, 0, 2},
        {"one claiming step makes S = 4 difficult", {{0, 1}, {3, 10}, {11, 1}}, 0, 2},
        {"one hidden subset", {{0, 1}, {13, 1}, {1, 1}}, 0, 3},
        {"one X-wing", {{0, 1}, {14, 1}, {1, 1}}, 0, 3},
        {"logic stopped with 45 cells open: S = 0", {{0, 1}, {3, 19}}, 45, 0},
        {"never solved, 81 cells open: S = 1", {}, 81, 0},
        {"60 open cells weigh 1, 50 entries 1, one naked subset 5: S = 7", {{0, 1}, {3, 48}, {12, 1}}, 60, 1},
        {"S = 8 is medium", {{0, 1}, {3, 48}, {12, 1}, {9, 1}}, 59, 1},
        {"S = 9 is difficult", {{0, 1}, {3, 47}, {12, 1}, {9, 1}}, 60, 2},
        {"singles count per kind: 3 + 3 + 3 weigh nothing, S = 8",
         {{0, 1}, {5, 3}, {6, 3}, {7, 3}, {12, 1}, {9, 2}},
         0,
         1},
        {"S = 25 is not evil", {{3, 50}, {12, 4}, {9, 2}, {5, 4}}, 0, 2},
        {"S = 26 is evil", {{3, 51}, {12, 4}, {9, 2}}, 60, 3},
        {"codes 0 to 4, 16 and 17 weigh only through the count",
         {{0, 10}, {1, 10}, {2, 10}, {4, 10}, {16, 10}, {17, 9}},
         0,
         0},
        {"100 entries weigh 2: S = 3", {{3, 99}, {9, 1}}, 0, 1},
        {"99 entries weigh 1: S = 2", {{3, 98}, {9, 1}}, 0, 0},
    };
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
    MakeLog(root, {}, 75);
    TSU99Table& child = TSU99Table::CreateChild(root);
    std::mt19937 random(1);
    const auto grid = RandomSolution(9, 3, random);
    for (int i = 0; i < 81; ++i)
        child.GetCell(i % 9, i / 9)->SetValue(grid[i / 9][i % 9]);
    child.AddSolveState(3);
    EXPECT_EQ(child.EmptyCellCount(), 0);
    EXPECT_EQ(root.Level(), 0); // (75 - 30) / 30 = 1
    child.AddSolveState(8);
    EXPECT_EQ(child.Level(), 1); // 1 + 2 = 3
    EXPECT_EQ(root.EmptyCellCount(), 75);
}
