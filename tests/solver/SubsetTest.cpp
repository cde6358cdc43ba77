#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Grids.h"
#include "solver/MaskTechniques.h"

namespace {

const uint16_t kAll9 = 0x1FF;

void Remove(TSU99Table& ATable, int AX, int AY, uint16_t AValues) {
    TSUCell* cell = ATable.GetCell(AX, AY);
    cell->SetPossible(static_cast<uint16_t>(cell->GetPossible() & ~AValues));
}

// Square (ASquareCol, ASquareRow) of a 9 x 9 grid loses AValues everywhere
// except in the cells listed.
void RemoveFromSquareExcept(TSU99Table& ATable, int ASquareCol, int ASquareRow, uint16_t AValues,
                            std::initializer_list<TPoint> AKeep) {
    for (int x = ASquareCol * 3; x < ASquareCol * 3 + 3; ++x)
        for (int y = ASquareRow * 3; y < ASquareRow * 3 + 3; ++y)
            if (std::find(AKeep.begin(), AKeep.end(), TPoint{x, y}) == AKeep.end())
                Remove(ATable, x, y, AValues);
}

// The naked-subset rule read word for word: the first cell whose mask is
// shared by exactly as many cells as it has values, while another cell holds
// one of those values.
int LiteralFindNakedSubset(const std::vector<uint16_t>& AMasks) {
    for (size_t i = 0; i < AMasks.size(); ++i) {
        const uint16_t subset = AMasks[i];
        int matches = 0;
        bool removes = false;
        for (const uint16_t mask : AMasks) {
            if (mask == subset)
                ++matches;
            else if (mask & subset)
                removes = true;
        }
        if (matches == BitCount(subset) && removes) return static_cast<int>(i);
    }
    return -1;
}

} // namespace

TEST(NakedSubsets, SameAnswersAsTheWordForWordRule) {
    // Units of 4 to 16 cells, sparse to nearly full (so that a value can be
    // held by all 16 cells), with empty cells now and then, and most of the
    // time a planted subset of 1 to 6 values whose values other cells may
    // still hold. Every fifth is a larger group of cells (17 to 40, values
    // up to 16), as a unit of cells made by hand can be.
    std::mt19937 random(20261217);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    int hits = 0;
    for (int round = 0; round < 5000; ++round) {
        const int count =
            round % 5 == 4 ? 17 + static_cast<int>(random() % 24) : 4 + static_cast<int>(random() % 13);
        const int values = std::min(count, 16);
        const double density = 0.1 + 0.9 * chance(random);
        std::vector<uint16_t> masks(static_cast<size_t>(count));
        for (uint16_t& mask : masks)
            for (int v = 0; v < values; ++v)
                if (chance(random) < density) mask |= static_cast<uint16_t>(1u << v);
        if (chance(random) < 0.7) {
            const int size = 1 + static_cast<int>(random() % std::min(6, values - 1));
            uint16_t subset = 0;
            while (BitCount(subset) < size)
                subset |= static_cast<uint16_t>(1u << (random() % values));
            for (int k = 0; k < size; ++k)
                masks[random() % count] = subset; // a cell drawn twice leaves one cell short
        }
        const int expected = LiteralFindNakedSubset(masks);
        ASSERT_EQ(FindNakedSubset(masks.data(), count), expected) << "round " << round;
        hits += expected >= 0;
    }
    // The comparison must have covered hits as well as misses.
    EXPECT_GT(hits, 1000);
    EXPECT_LT(hits, 4000);
}

TEST(NakedSubsets, APairInARowClearsItsValuesFromTheRow) {
    TSU99Table table;
    Normalise(table);
    SetMasks(table, {{1, 4, Bits({2, 5})}, {6, 4, Bits({2, 5})}});
    EXPECT_FALSE(table.SolveNakedSubsets());
    ASSERT_EQ(table.SolveStateCount(), 1);
    EXPECT_EQ(table.GetSolveState(0).Code, TStepCode::NakedSubset);
    EXPECT_EQ(table.GetSolveState(0).Points, (TPointArray{{1, 4}, {6, 4}}));
    for (int x : {0, 2, 3, 4, 5, 7, 8})
        EXPECT_EQ(table.GetCell(x, 4)->GetPossible(), kAll9 & ~Bits({2, 5}));
    EXPECT_EQ(table.GetSolveState(0).Masks[0][4], kAll9 & ~Bits({2, 5}));
    EXPECT_EQ(table.GetCell(1, 3)->GetPossible(), kAll9) << "the squares had nothing to give";
    EXPECT_TRUE(table.SolveNakedSubsets());
}

TEST(NakedSubsets, OnlyIdenticalMasksOfTheRightCountFormASubset) {
    struct TCase {
        const char* Name;
        std::initializer_list<TCellMask> Masks;
    };
    const TCase cases[] = {
        {"three cells share a two-value mask",
         {{0, 2, Bits({1, 2})}, {4, 2, Bits({1, 2})}, {8, 2, Bits({1, 2})}}},
        {"masks that differ are no subset", {{5, 1, Bits({2, 3})}, {5, 7, Bits({2, 3, 4})}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table table;
        Normalise(table);
        SetMasks(table, c.Masks);
        const std::string before = table.GetMaskString();
        EXPECT_TRUE(table.SolveNakedSubsets());
        EXPECT_EQ(table.GetMaskString(), before);
        EXPECT_EQ(table.SolveStateCount(), 0);
    }
}

TEST(NakedSubsets, ASolvedCellIsASubsetOfOneAndUnitsGoSquaresRowsColumns) {
    TSU99Table table;
    Normalise(table);
    table.GetCell(5, 2)->SetValue(9);
    const std::vector<std::pair<TPoint, TPoint>> steps = {
        {{3, 0}, {0, 2}}, // its square first: (3,0) loses 9, (0,2) in the row not yet
        {{0, 2}, {5, 5}}, // then its row
        {{5, 5}, {8, 8}}, // then its column
    };
    for (const auto& [lost, kept] : steps) {
        EXPECT_FALSE(table.SolveNakedSubsets());
        const TSUSolveStateTable& entry = table.GetSolveState(table.SolveStateCount() - 1);
        EXPECT_EQ(entry.Code, TStepCode::NakedSubset);
        EXPECT_EQ(entry.Points, (TPointArray{{5, 2}}));
        EXPECT_EQ(table.GetCell(lost.X, lost.Y)->GetPossible(), kAll9 & ~Bits({9}));
        EXPECT_EQ(table.GetCell(kept.X, kept.Y)->GetPossible(), kAll9);
    }
    EXPECT_TRUE(table.SolveNakedSubsets());
}

TEST(NakedSubsets, EmptyingACellRaisesAndKeepsEarlierChanges) {
    TSU99Table table;
    Normalise(table);
    SetMasks(table, {{1, 4, Bits({2, 5})}, {6, 4, Bits({2, 5})}});
    table.GetCell(4, 4)->SetValue(2);
    // Square (1,1) and column 4 already lack 2 elsewhere, so only the row acts.
    RemoveFromSquareExcept(table, 1, 1, Bits({2}), {{4, 4}});
    for (int y = 0; y < 9; ++y)
        if (y != 4) Remove(table, 4, y, Bits({2}));
    EXPECT_THROW(table.SolveNakedSubsets(), EPossibleBinMaskError);
    EXPECT_EQ(table.SolveStateCount(), 0);
    EXPECT_EQ(table.GetCell(3, 4)->GetPossible(), kAll9 & ~Bits({2, 5}));
    EXPECT_EQ(table.GetCell(4, 4)->GetPossible(), 0);
    EXPECT_EQ(table.GetCell(5, 4)->GetPossible(), kAll9 & ~Bits({2})) << "cells after the empty one stay";
}

TEST(HiddenSubsets, AHiddenPairIsCutDownAndLoggedWithoutPoints) {
    TSU99Table table;
    Normalise(table);
    SetMasks(table, {{0, 0, Bits({1, 4, 9})}, {2, 1, Bits({4, 6, 9})}});
    RemoveFromSquareExcept(table, 0, 0, Bits({4, 9}), {{0, 0}, {2, 1}});
    EXPECT_FALSE(table.SolveHiddenSubsets());
    ASSERT_EQ(table.SolveStateCount(), 1);
    const TSUSolveStateTable& entry = table.GetSolveState(0);
    EXPECT_EQ(entry.Code, TStepCode::HiddenSubset);
    EXPECT_TRUE(entry.Points.empty());
    EXPECT_EQ(entry.Text, "");
    EXPECT_EQ(table.GetCell(0, 0)->GetPossible(), Bits({4, 9}));
    EXPECT_EQ(table.GetCell(2, 1)->GetPossible(), Bits({4, 9}));
    EXPECT_EQ(entry.Masks[2][1], Bits({4, 9}));
    EXPECT_TRUE(table.SolveHiddenSubsets());
}

TEST(HiddenSubsets, AHiddenTripleNeedsItsValuesInAllThreeCells) {
    struct TCase {
        const char* Name;
        uint16_t A, B, C;
        bool Found;
    };
    const TCase cases[] = {
        {"common values", Bits({1, 2, 3, 8}), Bits({1, 2, 3, 9}), Bits({1, 2, 3}), true},
        {"no value common to all three", Bits({1, 2, 5}), Bits({2, 3, 6}), Bits({1, 3, 7}), false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table table;
        Normalise(table);
        SetMasks(table, {{0, 0, c.A}, {1, 0, c.B}, {2, 0, c.C}});
        RemoveFromSquareExcept(table, 0, 0, Bits({1, 2, 3}), {{0, 0}, {1, 0}, {2, 0}});
        const std::string before = table.GetMaskString();
        EXPECT_EQ(table.SolveHiddenSubsets(), !c.Found);
        if (c.Found) {
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(table.GetCell(x, 0)->GetPossible(), Bits({1, 2, 3}));
        } else {
            EXPECT_EQ(table.GetMaskString(), before);
        }
    }
}

TEST(HiddenSubsets, AFirstHitThatChangesNothingEndsTheUnit) {
    // In square (0,0) the pair {4,9} comes first in search order and is
    // already cut down; the pair of 1 and 2 after it stays. Square (1,0) acts.
    TSU99Table table;
    Normalise(table);
    SetMasks(table,
             {{0, 0, Bits({4, 9})}, {2, 1, Bits({4, 9})}, {1, 2, Bits({1, 2, 3})}, {2, 2, Bits({1, 2, 5})}});
    RemoveFromSquareExcept(table, 0, 0, Bits({4, 9}), {{0, 0}, {2, 1}});
    RemoveFromSquareExcept(table, 0, 0, Bits({1, 2}), {{1, 2}, {2, 2}});
    SetMasks(table, {{3, 0, Bits({1, 4, 9})}, {5, 1, Bits({4, 6, 9})}});
    RemoveFromSquareExcept(table, 1, 0, Bits({4, 9}), {{3, 0}, {5, 1}});
    EXPECT_TRUE(table.FSquares[0]->ApplyHiddenSubset());
    EXPECT_FALSE(table.SolveHiddenSubsets());
    EXPECT_EQ(table.GetCell(1, 2)->GetPossible(), Bits({1, 2, 3}));
    EXPECT_EQ(table.GetCell(2, 2)->GetPossible(), Bits({1, 2, 5}));
    EXPECT_EQ(table.GetCell(3, 0)->GetPossible(), Bits({4, 9}));
    EXPECT_EQ(table.GetCell(5, 1)->GetPossible(), Bits({4, 9}));
}
