/*
 * Tests the basic techniques of TSU99Table: elimination by rows, columns and squares, and hidden
 * singles. Each call is checked on three things: its return value (true when nothing changed), the
 * solve-state log entries a change appends, and the cell masks that result. The last test compares
 * row elimination with a plain reference version over random units, including units where a cell
 * ends up with no value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "Grids.h"

namespace {

// Value v is bit v - 1, so this mask holds all nine values of a 9 x 9 cell.
const uint16_t kAll9 = 0x1FF;

using TTechnique = std::function<bool(TSU99Table&)>;

// Wrapped as std::function so tests can loop over the techniques.
const TTechnique kEliminateInRows = [](TSU99Table& ATable) { return ATable.EliminateInRows(); };
const TTechnique kEliminateInCols = [](TSU99Table& ATable) { return ATable.EliminateInCols(); };
const TTechnique kEliminateInSquares = [](TSU99Table& ATable) { return ATable.EliminateInSquares(); };
const TTechnique kHiddenSingles = [](TSU99Table& ATable) { return ATable.SolveHiddenSingles(); };

// The last log entry must show the grid as it is now.
void ExpectEntryShowsGrid(const TSU99Table& ATable) {
    // Each log entry holds a snapshot of every cell's mask, which must equal the grid right after
    // the change.
    ASSERT_GT(ATable.SolveStateCount(), 0);
    const TSUSolveStateTable& entry = ATable.GetSolveState(ATable.SolveStateCount() - 1);
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y)
            EXPECT_EQ(entry.Masks[x][y], ATable.GetCell(x, y)->GetPossible()) << x << "," << y;
    EXPECT_EQ(entry.Text, "");
}

} // namespace

TEST(BasicTechniques, NothingSolvedMeansNothingToDo) {
    for (const TTechnique& technique :
         {kEliminateInRows, kEliminateInCols, kEliminateInSquares, kHiddenSingles}) {
        TSU99Table table;
        const std::string before = table.GetMaskString();
        // A fresh table has no solved cells, so each technique reports nothing done and logs
        // nothing.
        EXPECT_TRUE(technique(table));
        EXPECT_EQ(table.SolveStateCount(), 0);
        EXPECT_EQ(table.GetMaskString(), before);
    }
}

TEST(BasicTechniques, RowEliminationListsTheActingCellsInRowOrder) {
    TSU99Table table;
    SetMasks(table, {{5, 4, Bits({1})}, {2, 4, Bits({2})}});
    EXPECT_FALSE(table.EliminateInRows());
    ASSERT_EQ(table.SolveStateCount(), 1);
    EXPECT_EQ(table.GetSolveState(0).Code, TStepCode::EliminateInRow);
    // The acting cells are listed by column, (2, 4) before (5, 4), although they were set in the
    // other order.
    EXPECT_EQ(table.GetSolveState(0).Points, (TPointArray{{2, 4}, {5, 4}}));
    for (int x : {0, 1, 3, 4, 6, 7, 8})
        EXPECT_EQ(table.GetCell(x, 4)->GetPossible(), 0x1FC) << x;
    // A single call changes only row 4, so column 5 of the other rows keeps all values.
    for (int y : {0, 3, 5, 8})
        EXPECT_EQ(table.GetCell(5, y)->GetPossible(), kAll9) << "other rows wait";
    ExpectEntryShowsGrid(table);
}

TEST(BasicTechniques, CellsSolvedDuringThePassActInTheSameCall) {
    // (4,0) solves (1,0) behind it and (7,0) ahead of it: (7,0) acts in the
    // same pass, (1,0) in the next one.
    TSU99Table table;
    SetMasks(table, {{4, 0, Bits({1})}, {1, 0, Bits({1, 2})}, {7, 0, Bits({1, 3})}});
    EXPECT_FALSE(table.EliminateInRows());
    ASSERT_EQ(table.SolveStateCount(), 1);
    // In the first pass (1, 0) is unsolved; (4, 0) takes 1 from (1, 0) and (7, 0), which leaves
    // (7, 0) solved as 3 and it acts at once; (1, 0), now solved as 2, acts in the next pass.
    EXPECT_EQ(table.GetSolveState(0).Points, (TPointArray{{4, 0}, {7, 0}, {1, 0}}));
    EXPECT_EQ(table.GetCell(1, 0)->GetPossible(), Bits({2}));
    EXPECT_EQ(table.GetCell(7, 0)->GetPossible(), Bits({3}));
    // (0, 0) loses the three solved values 1, 3 and 2.
    EXPECT_EQ(table.GetCell(0, 0)->GetPossible(), kAll9 & ~Bits({1, 2, 3}));
    ExpectEntryShowsGrid(table);
}

TEST(BasicTechniques, TheFirstUnitThatChangesEndsTheCall) {
    struct TCase {
        const char* Name;
        TTechnique Technique;
        TStepCode Code;
        TPoint First;  // solved cell of the unit scanned first
        TPoint Second; // solved cell of a later unit
        TPoint Beside; // another cell of the later unit
    };
    // Squares go in FSquares order: square (2,0) is index 2, square (0,1)
    // index 3, although (0,1) comes first column by column.
    const TCase cases[] = {
        {"rows", kEliminateInRows, TStepCode::EliminateInRow, {3, 2}, {0, 6}, {1, 6}},
        {"columns", kEliminateInCols, TStepCode::EliminateInCol, {2, 8}, {6, 0}, {6, 1}},
        {"squares", kEliminateInSquares, TStepCode::EliminateInSquare, {7, 1}, {1, 4}, {2, 5}},
    };
    // Two calls log one unit each, the earlier unit first, and a third call finds nothing; for
    // squares, (7, 1) lies in square index 2 and (1, 4) in index 3.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table table;
        SetMasks(table, {{c.Second.X, c.Second.Y, Bits({6})}, {c.First.X, c.First.Y, Bits({5})}});
        EXPECT_FALSE(c.Technique(table));
        EXPECT_FALSE(c.Technique(table));
        EXPECT_TRUE(c.Technique(table));
        ASSERT_EQ(table.SolveStateCount(), 2);
        EXPECT_EQ(table.GetSolveState(0).Code, c.Code);
        EXPECT_EQ(table.GetSolveState(0).Points, TPointArray{c.First});
        EXPECT_EQ(table.GetSolveState(1).Points, TPointArray{c.Second});
        // The first entry was taken before the second unit changed.
        EXPECT_EQ(table.GetSolveState(0).Masks[c.Beside.X][c.Beside.Y], kAll9);
        EXPECT_EQ(table.GetSolveState(1).Masks[c.Beside.X][c.Beside.Y], kAll9 & ~Bits({6}));
    }
}

TEST(BasicTechniques, RepeatedSolvedValueRaisesAndKeepsEarlierChanges) {
    TSU99Table table;
    // (0, 0) takes 6 from (0, 1), leaving 7, and from (0, 2), leaving nothing, which raises.
    SetMasks(table, {{0, 0, Bits({6})}, {0, 1, Bits({6, 7})}, {0, 2, Bits({6})}});
    try {
        table.EliminateInCols();
        FAIL() << "no exception";
    } catch (const EPossibleBinMaskError& error) {
        EXPECT_STREQ(error.what(), "An entity cannot have no possible value");
    }
    // No log entry is made for a pass that raised, yet the masks it changed stay changed.
    EXPECT_EQ(table.SolveStateCount(), 0);
    EXPECT_EQ(table.GetCell(0, 1)->GetPossible(), Bits({7}));
    EXPECT_EQ(table.GetCell(0, 2)->GetPossible(), 0);
    EXPECT_EQ(table.GetCell(0, 3)->GetPossible(), kAll9) << "cells after the empty one stay";
}

// Hidden singles go through squares column by column, unlike the FSquares order used for
// elimination.
TEST(BasicTechniques, HiddenSinglesScanSquaresThenColumnsThenRows) {
    struct TStep {
        TStepCode Code;
        TPoint Cell;
        uint16_t Mask;
    };
    struct TCase {
        const char* Name;
        int Size;
        int Width;
        std::function<void(TSU99Table&)> Setup;
        std::vector<TStep> Steps; // one call each, then a call that finds nothing
    };
    const TCase cases[] = {
        {"square (0,1) comes before square (1,0) column by column",
         9,
         3,
         [](TSU99Table& t) {
             // Value 5 stays only in (4, 1) within square (1, 0), and value 8 only in (1, 4)
             // within square (0, 1).
             for (int x = 3; x <= 5; ++x)
                 for (int y = 0; y <= 2; ++y)
                     t.GetCell(x, y)->SetPossible(kAll9 & ~Bits({5}));
             t.GetCell(4, 1)->SetPossible(Bits({2, 5, 7}));
             for (int x = 0; x <= 2; ++x)
                 for (int y = 3; y <= 5; ++y)
                     t.GetCell(x, y)->SetPossible(kAll9 & ~Bits({8}));
             t.GetCell(1, 4)->SetPossible(Bits({3, 8}));
         },
         {{TStepCode::HiddenSingleInSquare, {1, 4}, Bits({8})},
          {TStepCode::HiddenSingleInSquare, {4, 1}, Bits({5})}}},
        {"a cell with two values of its own is skipped",
         6,
         2,
         [](TSU99Table& t) {
             // Values 1 and 2 occur only at (0, 0), but with two values it is not a single; value
             // 6 occurs only at (0, 3) in column 0.
             SetMasks(t, {{0, 0, Bits({1, 2})},
                          {0, 1, Bits({3, 5})},
                          {0, 2, Bits({3, 4, 5})},
                          {0, 3, Bits({4, 5, 6})},
                          {0, 4, Bits({4, 5})},
                          {0, 5, Bits({3, 4})}});
         },
         {{TStepCode::HiddenSingleInCol, {0, 3}, Bits({6})}}},
        {"rows come last",
         6,
         3,
         [](TSU99Table& t) {
             // With width 3 each square is three columns by two rows, so cells of row 1 still hold
             // 6 and only the row finds (3, 0).
             SetMasks(t, {{0, 0, Bits({1, 2})},
                          {1, 0, Bits({3, 5})},
                          {2, 0, Bits({3, 4, 5})},
                          {3, 0, Bits({4, 5, 6})},
                          {4, 0, Bits({4, 5})},
                          {5, 0, Bits({3, 4})}});
         },
         {{TStepCode::HiddenSingleInRow, {3, 0}, Bits({6})}}},
        {"a column single before a row single",
         9,
         3,
         [](TSU99Table& t) {
             // Value 1 is left only at (7, 3) in column 7, and value 2 only at (4, 1) in row 1;
             // the column single is expected first.
             for (int y = 0; y < 9; ++y)
                 t.GetCell(7, y)->SetPossible(kAll9 & ~Bits({1}));
             for (int x = 0; x < 9; ++x)
                 t.GetCell(x, 1)->SetPossible(t.GetCell(x, 1)->GetPossible() & ~Bits({2}));
             t.GetCell(7, 3)->SetPossible(kAll9);
             t.GetCell(4, 1)->SetPossible(kAll9);
         },
         {{TStepCode::HiddenSingleInCol, {7, 3}, Bits({1})},
          {TStepCode::HiddenSingleInRow, {4, 1}, Bits({2})}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table table;
        table.SetGeometry(c.Size, c.Width);
        c.Setup(table);
        for (const TStep& step : c.Steps) {
            // Each single takes its own call, which returns false and adds one entry.
            EXPECT_FALSE(table.SolveHiddenSingles());
            const TSUSolveStateTable& entry = table.GetSolveState(table.SolveStateCount() - 1);
            EXPECT_EQ(entry.Code, step.Code);
            EXPECT_EQ(entry.Points, TPointArray{step.Cell});
            EXPECT_EQ(table.GetCell(step.Cell.X, step.Cell.Y)->GetPossible(), step.Mask);
            ExpectEntryShowsGrid(table);
        }
        EXPECT_TRUE(table.SolveHiddenSingles());
        // The log holds exactly one entry per expected step.
        EXPECT_EQ(table.SolveStateCount(), static_cast<int>(c.Steps.size()));
    }
}

TEST(BasicTechniques, UnitWorkersEmptyTheirPointsFirst) {
    TSU99Table table;
    SetMasks(table, {{0, 0, Bits({4})}});
    TPointArray points{{7, 7}};
    // The points passed in are cleared before the cells that act are added, so (7, 7) is not kept.
    table.FRows[0]->EliminateSolvedValues(points);
    EXPECT_EQ(points, (TPointArray{{0, 0}}));
    table.FRows[0]->EliminateSolvedValues(points);
    EXPECT_TRUE(points.empty());
    points = {{7, 7}};
    // Row 5 has no hidden single, so ApplyHiddenSingle leaves points empty.
    table.FRows[5]->ApplyHiddenSingle(points);
    EXPECT_TRUE(points.empty());
}

namespace {

// Elimination in one unit as first written: pass after pass over the cells
// in order, each solved cell whose value another cell holds taking it from
// them. Stops where a cell empties, as the real one raises there.
struct TPlainElimination {
    std::vector<uint16_t> Masks;
    TPointArray Points;
    bool Emptied = false;

    TPlainElimination(std::vector<uint16_t> AMasks, int ARow) : Masks(std::move(AMasks)) {
        const int n = static_cast<int>(Masks.size());
        // shared collects values held by at least two cells; for example, masks {1}, {1, 2}, {2}
        // give shared = {1, 2}.
        uint16_t any = 0, shared = 0;
        for (const uint16_t mask : Masks) {
            shared |= any & mask;
            any |= mask;
        }
        for (bool changed = shared != 0; changed;) {
            changed = false;
            for (int i = 0; i < n; ++i) {
                const uint16_t value = Masks[i];
                // Only a solved cell whose value is still shared has anything to take away.
                if (BitCount(value) != 1 || (value & shared) == 0) continue;
                for (int j = 0; j < n; ++j) {
                    if (j == i || (Masks[j] & value) == 0) continue;
                    Masks[j] &= static_cast<uint16_t>(~value);
                    // Returns at the first emptied cell, so later cells keep their masks, as the
                    // real pass leaves them.
                    if (Masks[j] == 0) {
                        Emptied = true;
                        return;
                    }
                }
                // After its removals the value is held only by this cell, so it is no longer
                // shared.
                shared &= static_cast<uint16_t>(~value);
                Points.push_back({i, ARow});
                changed = true;
            }
        }
    }
};

} // namespace

TEST(BasicTechniques, EliminationMatchesThePlainPassesOnRandomUnits) {
    // The fixed seed makes the 3000 rounds the same on every run.
    std::mt19937 random(2024);
    int emptied = 0, acted = 0;
    for (int round = 0; round < 3000; ++round) {
        const int sizes[] = {4, 6, 8, 9, 10, 12, 14, 15, 16};
        // Sizes up to 16 fit one bit per value in a uint16_t mask.
        const int n = sizes[std::uniform_int_distribution<int>(0, 8)(random)];
        TSU99Table table;
        table.SetGeometry(n, 0);
        // Each cell holds its value of a true row, solved or with a few
        // more candidates, so that values are shared and cells get solved
        // on the way; now and then a wrong value solved, which empties one.
        std::vector<int> truth(static_cast<size_t>(n));
        // truth is a shuffled true row, one distinct value per cell.
        std::iota(truth.begin(), truth.end(), 0);
        std::shuffle(truth.begin(), truth.end(), random);
        std::vector<uint16_t> masks;
        for (int x = 0; x < n; ++x) {
            auto mask = static_cast<uint16_t>(1u << truth[static_cast<size_t>(x)]);
            // About three cells in five get one to three extra random candidates.
            if (random() % 5 >= 2)
                for (int k = static_cast<int>(random() % 3); k >= 0; --k)
                    mask |= static_cast<uint16_t>(1u << (random() % static_cast<unsigned>(n)));
            masks.push_back(mask);
        }
        // About one round in eight solves a random cell to a random value, which can repeat
        // another cell's value and lead to an emptied cell.
        if (random() % 8 == 0) masks[random() % masks.size()] = static_cast<uint16_t>(1u << (random() % n));
        for (int x = 0; x < n; ++x)
            table.GetCell(x, 0)->SetPossible(masks[static_cast<size_t>(x)]);
        const TPlainElimination plain(masks, 0);
        TPointArray points;
        bool raised = false;
        try {
            table.FRows[0]->EliminateSolvedValues(points);
        } catch (const EPossibleBinMaskError&) {
            raised = true;
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(raised, plain.Emptied);
        if (!raised) {
            // The acting cells are compared only when nothing raised, since a raise adds no
            // points.
            ASSERT_EQ(points, plain.Points);
        }
        // Masks are compared even after a raise, because changes made before the emptied cell must
        // match.
        for (int x = 0; x < n; ++x) {
            ASSERT_EQ(table.GetCell(x, 0)->GetPossible(), plain.Masks[static_cast<size_t>(x)]) << x;
        }
        emptied += raised;
        acted += !raised && !points.empty();
    }
    // Ensures the random input produced enough rounds of both kinds: ones that raised and ones
    // where cells acted.
    EXPECT_GT(emptied, 100);
    EXPECT_GT(acted, 2000);
}
