/*
 * Tests the X-Wing solver on a fresh grid by carving a fish pattern out of candidate masks with
 * Remove, then calling SolveXWings repeatedly to check which pattern acts. Each call returns false
 * after a change and true once nothing more changes. GetPositionMask is checked on its own against
 * row and column masks.
 */
#include <gtest/gtest.h>

#include "Grids.h"
#include "solver/Solver.h"

namespace {

// Full candidate mask of one cell, nine low bits, which every cell of a Normalise-d table holds in
// these tests.
const uint16_t kAll9 = 0x1FF;

// Clears only the bits in AValues from the cell's mask; other candidates stay as they were.
void Remove(TSU99Table& ATable, int AX, int AY, uint16_t AValues) {
    TSUCell* cell = ATable.GetCell(AX, AY);
    cell->SetPossible(static_cast<uint16_t>(cell->GetPossible() & ~AValues));
}

} // namespace

TEST(XWings, RowsFormFirstThenColumnsFormOnlyWhenRowsFindNothing) {
    // 7 lies only in columns 1 and 6 of rows 2 and 5; 3 lies only in rows 1
    // and 7 of columns 0 and 4.
    TSU99Table table;
    Normalise(table);
    for (int x = 0; x < 9; ++x)
        if (x != 1 && x != 6)
            for (int y : {2, 5})
                Remove(table, x, y, Bits({7}));
    for (int y = 0; y < 9; ++y)
        if (y != 1 && y != 7)
            for (int x : {0, 4})
                Remove(table, x, y, Bits({3}));

    // False here means something was removed; the row form's single step is logged.
    EXPECT_FALSE(table.SolveXWings());
    ASSERT_EQ(table.SolveStateCount(), 1);
    EXPECT_EQ(table.GetSolveState(0).Code, TStepCode::XWing);
    EXPECT_EQ(table.GetSolveState(0).Points, (TPointArray{{1, 2}, {1, 5}, {6, 2}, {6, 5}}));
    for (int y : {0, 3, 4, 8}) {
        EXPECT_EQ(table.GetCell(1, y)->GetPossible(), kAll9 & ~Bits({7}));
        EXPECT_EQ(table.GetCell(6, y)->GetPossible(), kAll9 & ~Bits({7}));
    }
    EXPECT_EQ(table.GetCell(1, 2)->GetPossible(), kAll9) << "pattern cells keep their candidates";
    EXPECT_EQ(table.GetCell(2, 1)->GetPossible(), kAll9) << "the column form did not run";

    // The rows pattern now removes nothing; the scan goes on, and the column
    // form finds the pattern of 3 (cross lines are rows 1 and 7).
    EXPECT_FALSE(table.SolveXWings());
    ASSERT_EQ(table.SolveStateCount(), 2);
    EXPECT_EQ(table.GetSolveState(1).Points, (TPointArray{{0, 1}, {4, 1}, {0, 7}, {4, 7}}));
    for (int x : {1, 2, 3, 5, 8}) {
        EXPECT_EQ(table.GetCell(x, 1)->GetPossible() & Bits({3}), 0);
        EXPECT_EQ(table.GetCell(x, 7)->GetPossible() & Bits({3}), 0);
    }
    EXPECT_EQ(table.GetCell(0, 1)->GetPossible() & Bits({3}), Bits({3}));

    // Both patterns are now spent, so the call changes nothing, returns true and logs no step.
    EXPECT_TRUE(table.SolveXWings());
    EXPECT_EQ(table.SolveStateCount(), 2);
}

TEST(XWings, PositionMaskCountsSolvedCells) {
    TSU99Table table;
    Normalise(table);
    for (int x = 0; x < 9; ++x)
        Remove(table, x, 0, Bits({5, 6}));
    table.GetCell(2, 0)->SetValue(5);
    SetMasks(table, {{6, 0, Bits({5, 7})}, {8, 0, Bits({6})}});
    // Bit x marks column x: the solved 5 at x=2 and mask {5,7} at x=6 give 0x0044; adding 6 brings
    // in x=8 for 0x0144.
    EXPECT_EQ(GetPositionMask(*table.FRows[0], Bits({5})), 0x0044);
    EXPECT_EQ(GetPositionMask(*table.FRows[0], Bits({5, 6})), 0x0144);
    EXPECT_EQ(GetPositionMask(*table.FRows[0], 0), 0);
    EXPECT_EQ(GetPositionMask(*table.FCols[2], Bits({5})), 0x01FF) << "the rest of column 2 still holds 5";
}
