/*
 * Tests pointing and claiming, the square-and-line eliminations, on 9 x 9 grids whose candidates
 * are shaped by hand. LineCell maps a square, a line and an index to a cell; Remove, Confine and
 * the point builders use it to set up candidates and to build the cell list each log entry should
 * hold. A technique call that removed something returns false and logs one entry with its code,
 * points and masks; one that found nothing returns true and logs nothing.
 */
#include <gtest/gtest.h>

#include "Grids.h"

namespace {

// The nine low bits: every candidate of a 9 x 9 cell once stored normalised.
const uint16_t kAll9 = 0x1FF;

// Cell AIndex of line ALine of square (ASquareCol, ASquareRow) in a 9 x 9
// grid: a row line when ARows, a column line otherwise.
TPoint LineCell(int ASquareCol, int ASquareRow, bool ARows, int ALine, int AIndex) {
    // Example: LineCell(1, 0, true, 0, 2) is (5, 0), the third cell of the top row of square
    // (1,0); with ARows false it is (3, 2).
    if (ARows) return {ASquareCol * 3 + AIndex, ASquareRow * 3 + ALine};
    return {ASquareCol * 3 + ALine, ASquareRow * 3 + AIndex};
}

void Remove(TSU99Table& ATable, TPoint ACell, uint16_t AValues) {
    TSUCell* cell = ATable.GetCell(ACell.X, ACell.Y);
    // Clears the bits from whatever word is stored, so the other bits of that word, high ones
    // included, stay as they were.
    cell->SetPossible(static_cast<uint16_t>(cell->GetPossible() & ~AValues));
}

// Leaves AValues, inside the square, only on line AKeep.
void Confine(TSU99Table& ATable, int ASquareCol, int ASquareRow, bool ARows, int AKeep, uint16_t AValues) {
    // Clears AValues from the six cells of the square's other two lines; AKeep 0 with ARows leaves
    // them only on the square's top row.
    for (int line = 0; line < 3; ++line)
        for (int i = 0; i < 3; ++i)
            if (line != AKeep) Remove(ATable, LineCell(ASquareCol, ASquareRow, ARows, line, i), AValues);
}

TPointArray LinePoints(int ASquareCol, int ASquareRow, bool ARows, int ALine) {
    // The three cells of one square line in AIndex order, the order a log entry lists them.
    TPointArray points;
    for (int i = 0; i < 3; ++i)
        points.push_back(LineCell(ASquareCol, ASquareRow, ARows, ALine, i));
    return points;
}

TPointArray Repeat(const TPointArray& APoints, int ATimes) {
    // Log entries repeat a cell list once for each part of the grid that lost a value, so
    // expectations repeat it too.
    TPointArray points;
    for (int t = 0; t < ATimes; ++t)
        points.insert(points.end(), APoints.begin(), APoints.end());
    return points;
}

TPointArray Join(const TPointArray& A, const TPointArray& B) {
    TPointArray points = A;
    points.insert(points.end(), B.begin(), B.end());
    return points;
}

bool Call(TSU99Table& ATable, bool APointing, bool ARows) {
    // Lets one loop reach all four forms.
    return APointing ? ATable.SolvePointing(ARows) : ATable.SolveClaiming(ARows);
}

} // namespace

TEST(SquareLine, PointingRemovesTheConfinedValuesFromTheLineElsewhere) {
    struct TCase {
        const char* Name;
        bool Rows;
        uint16_t Values;
        bool FirstOtherAlreadyClear; // the first other square no longer holds the values on that line
        TStepCode Code;
    };
    const TCase cases[] = {
        {"row form, both squares lose", true, Bits({7}), false, TStepCode::PointingRow},
        {"column form, both squares lose", false, Bits({7}), false, TStepCode::PointingCol},
        {"two values share one entry", true, Bits({7, 8}), false, TStepCode::PointingRow},
        {"only the second square loses", true, Bits({7}), true, TStepCode::PointingRow},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table table;
        Normalise(table);
        Confine(table, 0, 0, c.Rows, 0, c.Values);
        if (c.FirstOtherAlreadyClear)
            for (int i = 0; i < 3; ++i)
                Remove(table, c.Rows ? TPoint{3 + i, 0} : TPoint{0, 3 + i}, c.Values);
        // The crossing form finds nothing and logs nothing.
        EXPECT_TRUE(table.SolvePointing(!c.Rows)) << "the other form finds nothing";
        EXPECT_EQ(table.SolveStateCount(), 0);
        EXPECT_FALSE(table.SolvePointing(c.Rows));
        ASSERT_EQ(table.SolveStateCount(), 1);
        const TSUSolveStateTable& entry = table.GetSolveState(0);
        EXPECT_EQ(entry.Code, c.Code);
        // The source line's cells, once per other square that lost values: twice, or once when the
        // first was already clear.
        EXPECT_EQ(entry.Points, Repeat(LinePoints(0, 0, c.Rows, 0), c.FirstOtherAlreadyClear ? 1 : 2));
        for (int i = 3; i < 9; ++i) {
            const TPoint cell = c.Rows ? TPoint{i, 0} : TPoint{0, i};
            EXPECT_EQ(table.GetCell(cell.X, cell.Y)->GetPossible(), kAll9 & ~c.Values) << i;
            // Masks hold the candidates after the removal.
            EXPECT_EQ(entry.Masks[cell.X][cell.Y], kAll9 & ~c.Values);
        }
        EXPECT_EQ(table.GetCell(0, 0)->GetPossible(), kAll9) << "the source line keeps its values";
        // A second call has nothing left to remove.
        EXPECT_TRUE(table.SolvePointing(c.Rows));
    }
}

TEST(SquareLine, PointingScansSquaresColumnByColumn) {
    TSU99Table table;
    Normalise(table);
    Confine(table, 1, 0, true, 0, Bits({7}));
    Confine(table, 0, 2, true, 2, Bits({4}));
    // Squares are scanned column by column, so square (0,2) comes before (1,0), and each call acts
    // on one square only.
    EXPECT_FALSE(table.SolvePointing(true));
    EXPECT_FALSE(table.SolvePointing(true));
    // The third call finds nothing.
    EXPECT_TRUE(table.SolvePointing(true));
    ASSERT_EQ(table.SolveStateCount(), 2);
    EXPECT_EQ(table.GetSolveState(0).Points, Repeat(LinePoints(0, 2, true, 2), 2));
    EXPECT_EQ(table.GetSolveState(1).Points, Repeat(LinePoints(1, 0, true, 0), 2));
}

TEST(SquareLine, ClaimingRemovesValuesTheGridLineHoldsOnlyInTheSquare) {
    struct TCase {
        const char* Name;
        bool Rows;
        bool OneLineAlreadyClear; // the square's last other line no longer holds 3
        TStepCode Code;
    };
    const TCase cases[] = {
        {"row form", true, false, TStepCode::ClaimingRow},
        {"column form", false, false, TStepCode::ClaimingCol},
        {"only one line of the square loses", true, true, TStepCode::ClaimingRow},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Grid line 4 holds 3 only inside square (1,1).
        TSU99Table table;
        Normalise(table);
        for (int i : {0, 1, 2, 6, 7, 8})
            Remove(table, c.Rows ? TPoint{i, 4} : TPoint{4, i}, Bits({3}));
        if (c.OneLineAlreadyClear)
            for (int i = 0; i < 3; ++i)
                Remove(table, LineCell(1, 1, c.Rows, 2, i), Bits({3}));
        EXPECT_TRUE(table.SolveClaiming(!c.Rows)) << "the other form finds nothing";
        EXPECT_FALSE(table.SolveClaiming(c.Rows));
        ASSERT_EQ(table.SolveStateCount(), 1);
        const TSUSolveStateTable& entry = table.GetSolveState(0);
        EXPECT_EQ(entry.Code, c.Code);
        // The line of each other square, once per square line that lost a value.
        const TPointArray outside = c.Rows ? Join(LinePoints(0, 1, true, 1), LinePoints(2, 1, true, 1))
                                           : Join(LinePoints(1, 0, false, 1), LinePoints(1, 2, false, 1));
        EXPECT_EQ(entry.Points, Repeat(outside, c.OneLineAlreadyClear ? 1 : 2));
        for (int line : {0, 2})
            for (int i = 0; i < 3; ++i) {
                const TPoint cell = LineCell(1, 1, c.Rows, line, i);
                EXPECT_EQ(table.GetCell(cell.X, cell.Y)->GetPossible(), kAll9 & ~Bits({3}));
            }
        const TPoint kept = LineCell(1, 1, c.Rows, 1, 0);
        EXPECT_EQ(table.GetCell(kept.X, kept.Y)->GetPossible(), kAll9);
        EXPECT_TRUE(table.SolveClaiming(c.Rows));
    }
}

TEST(SquareLine, ClaimingCountsAStoredWordWithHighBitsAsChanged) {
    // A fresh grid stores $FFFF in every cell: no candidate can go, but the
    // first removal on a cell stores the masked word and counts as a change.
    TSU99Table table;
    EXPECT_FALSE(table.SolveClaiming(true));
    ASSERT_EQ(table.SolveStateCount(), 1);
    const TSUSolveStateTable& first = table.GetSolveState(0);
    EXPECT_EQ(first.Code, TStepCode::ClaimingRow);
    const TPointArray row0 = Join(LinePoints(1, 0, true, 0), LinePoints(2, 0, true, 0));
    EXPECT_EQ(first.Points, Repeat(row0, 2)) << "lines 1 and 2 of square (0,0) changed";
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(table.GetCell(x, 0)->FPossible, 0xFFFF);
        EXPECT_EQ(table.GetCell(x, 1)->FPossible, kAll9);
        EXPECT_EQ(table.GetCell(x, 2)->FPossible, kAll9);
    }
    // Cells outside square (0,0) are untouched by this call.
    EXPECT_EQ(table.GetCell(3, 1)->FPossible, 0xFFFF);
    EXPECT_EQ(first.Masks[0][1], kAll9);
    // Next time lines 1 and 2 stay; line 0 is normalised when line 1 acts.
    EXPECT_FALSE(table.SolveClaiming(true));
    EXPECT_EQ(table.GetSolveState(1).Points, Join(LinePoints(1, 0, true, 1), LinePoints(2, 0, true, 1)));
    EXPECT_EQ(table.GetCell(0, 0)->FPossible, kAll9);
}

TEST(SquareLine, NormalisedGridWithoutSolvedCellsGivesNothing) {
    TSU99Table table;
    Normalise(table);
    for (bool pointing : {true, false})
        for (bool rows : {true, false})
            EXPECT_TRUE(Call(table, pointing, rows)) << pointing << rows;
    EXPECT_EQ(table.SolveStateCount(), 0);
}

TEST(SquareLine, ClaimingThatEmptiesASolvedCellRaisesAndKeepsEarlierRemovals) {
    TSU99Table table;
    Normalise(table);
    for (int x : {0, 1, 2, 6, 7, 8})
        Remove(table, {x, 4}, Bits({3}));
    // A solved 3 on row 3 inside the square, where claiming must remove 3.
    table.GetCell(4, 3)->SetValue(3);
    EXPECT_THROW(table.SolveClaiming(true), EPossibleBinMaskError);
    // The raise comes before any entry is logged.
    EXPECT_EQ(table.SolveStateCount(), 0);
    // (3,3), reached before the emptied cell, keeps its removal.
    EXPECT_EQ(table.GetCell(3, 3)->GetPossible(), kAll9 & ~Bits({3}));
    EXPECT_EQ(table.GetCell(4, 3)->GetPossible(), 0);
    EXPECT_EQ(table.GetCell(5, 3)->GetPossible(), kAll9) << "the removal stopped at the emptied cell";
}
