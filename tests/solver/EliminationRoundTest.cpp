// One round of the elimination for a grid being played, against the solver's
// own elimination: rounds repeated until nothing moves must end where the
// solver's row, column and square eliminations end.
#include <gtest/gtest.h>

#include <random>

#include "Grids.h"
#include "model/Exceptions.h"
#include "solver/EliminationRound.h"

namespace {

TPossibleBinMasks MasksOf(const TSU99Table& ATable) {
    TPossibleBinMasks masks(ATable.ColCount());
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y) masks[x][y] = ATable.GetCell(x, y)->GetPossible();
    return masks;
}

void Lay(TSU99Table& ATable, const TPossibleBinMasks& AMasks) {
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y) ATable.GetCell(x, y)->SetPossible(AMasks[x][y]);
}

// A random part of a random solution, the rest of the cells open.
void RandomPuzzle(TSU99Table& ATable, int AColCount, int AWidth, int AKeepPercent, std::mt19937& ARandom) {
    const auto solution = RandomSolution(AColCount, AWidth, ARandom);
    ATable.SetGeometry(AColCount, AWidth);
    for (int y = 0; y < AColCount; ++y)
        for (int x = 0; x < AColCount; ++x)
            if (static_cast<int>(ARandom() % 100) < AKeepPercent) ATable.GetCell(x, y)->SetValue(solution[y][x]);
}

TEST(EliminationRound, RepeatedRoundsEndWhereTheSolversEliminationEnds) {
    std::mt19937 random(2026);
    const int geometries[][2] = {{4, 2}, {6, 2}, {6, 3}, {9, 3}, {12, 4}, {16, 4}};
    for (const auto& [n, w] : geometries)
        for (int keep : {10, 30, 60}) {
            for (int trial = 0; trial < 10; ++trial) {
                SCOPED_TRACE(testing::Message() << n << "x" << n << " width " << w << ", " << keep << "% kept");
                TSU99Table solver;
                RandomPuzzle(solver, n, w, keep, random);
                TSU99Table played;
                played.Assign(&solver);
                while (!(solver.EliminateInRows() && solver.EliminateInCols() && solver.EliminateInSquares())) {
                }
                for (TPossibleBinMasks round = EliminationRound(played); !(round == MasksOf(played));
                     round = EliminationRound(played))
                    Lay(played, round);
                ASSERT_EQ(MasksOf(played), MasksOf(solver));
            }
        }
}

// One round: the removals of the cells solved at its start, nothing from a
// cell it solves, and a cell it would empty kept as it was.
TEST(EliminationRound, OneRoundNoCascadeNoEmptiedCell) {
    TSU99Table grid;
    SetGrid(grid, 4, 2,
            "1..."
            "...."
            "...."
            "....");
    // (1,0) is left with 2 once the 1 goes: solved by the round, it must not
    // take 2 from the rest of row 0 in the same round.
    SetMasks(grid, {{1, 0, Bits({1, 2})}});
    const TPossibleBinMasks round = EliminationRound(grid);
    EXPECT_EQ(round[1][0], Bits({2}));
    EXPECT_EQ(round[2][0], Bits({2, 3, 4}));
    EXPECT_EQ(round[0][3], Bits({2, 3, 4}));
    EXPECT_EQ(round[1][1], Bits({2, 3, 4})) << "the square";
    EXPECT_EQ(round[3][3], Bits({1, 2, 3, 4}));

    // Two 3s in one row: each would empty the other, both stay.
    SetGrid(grid, 4, 2,
            "3..3"
            "...."
            "...."
            "....");
    const TPossibleBinMasks clash = EliminationRound(grid);
    EXPECT_EQ(clash[0][0], Bits({3}));
    EXPECT_EQ(clash[3][0], Bits({3}));
    EXPECT_EQ(clash[1][0], Bits({1, 2, 4}));

    // Only the listed cell acts.
    SetGrid(grid, 4, 2,
            "1..."
            "..2."
            "...."
            "....");
    const TPointArray placed{{2, 1}};
    const TPossibleBinMasks some = EliminationRound(grid, &placed);
    EXPECT_EQ(some[3][1], Bits({1, 3, 4}));
    EXPECT_EQ(some[3][0], Bits({1, 3, 4})) << "the 1 does not act";
}

} // namespace
