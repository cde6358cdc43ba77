// The hidden-subset search against a word-for-word version of its rule, which
// merges cells into a scratch unit one at a time and takes the first hit.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "Grids.h"

namespace {

// Thrown when the budget runs out; the random tests catch it and skip the round.
struct TTooSlow {};

// The rule as stated, scratch units and all. ABudget bounds the number of
// scratch units built, since the rule is exponential on dense units.
uint16_t LiteralFindHiddenSubset(TSUEntity& AUnit, int ADepth, long& ABudget) {
    const int n = AUnit.GetCellCount();
    // Cells i and j merge into scratch cell 0, so the scratch unit has one cell fewer, with the
    // value count of the unit's first cell.
    TSUCells scratch(n - 1, AUnit.GetCell(0)->FValueCount, true);
    uint16_t result = 0;
    bool done = false;
    // i stops at n-2 because j needs a later cell.
    for (int i = 0; i <= n - 2 && !done; ++i) {
        // Below the top level only the merged cell 0 is paired, so each recursion grows the one
        // merged group by one cell.
        if (i > 0 && ADepth > 1) break;
        const uint16_t mi = AUnit.GetCell(i)->GetPossible();
        if (BitCount(mi) <= ADepth) continue;
        for (int j = i + 1; j <= n - 1; ++j) {
            const uint16_t mij = static_cast<uint16_t>(AUnit.GetCell(j)->GetPossible() & mi);
            // The merged mask must keep more than ADepth values to be worth a scratch unit.
            if (BitCount(mij) <= ADepth) continue;
            // The budget counts scratch units built, shared across the recursion, and is checked
            // before each one.
            if (--ABudget < 0) throw TTooSlow{};
            for (int k = 0; k < n - 1; ++k)
                scratch.GetCell(k)->SetPossible(0xFFFF);
            int next = 1;
            for (int k = 0; k < n; ++k)
                if (k != i && k != j) scratch.GetCell(next++)->SetPossible(AUnit.GetCell(k)->GetPossible());
            scratch.GetCell(0)->SetPossible(mij);
            const uint16_t r = scratch.GetCell(0)->GetExclusivePossible();
            // c counts what cell 0 keeps: exactly ADepth+1 values ends the whole search with that
            // mask, fewer recurses one level deeper, more tries the next j.
            const int c = BitCount(r);
            if (c == ADepth + 1) {
                result = r;
                done = true;
                break;
            }
            if (c < ADepth + 1) {
                result = LiteralFindHiddenSubset(scratch, ADepth + 1, ABudget);
                if (result != 0) {
                    done = true;
                    break;
                }
            }
        }
    }
    // Only the top call changes the unit: each cell whose mask strictly contains result is cut to
    // result. With result {1,2}, a cell {1,2,5} becomes {1,2}, while {1,2} and {1,3} stay. With no
    // cell changed the result is dropped to 0.
    if (result != 0 && ADepth == 1) {
        bool changed = false;
        for (int k = 0; k < n; ++k) {
            TSUCell* cell = AUnit.GetCell(k);
            const uint16_t m = cell->GetPossible();
            if (m != result && (m & result) == result) {
                cell->SetPossible(result);
                changed = true;
            }
        }
        if (!changed) result = 0;
    }
    return result;
}

// Masks holds the cells after the search, read even when it raised, so partial changes are
// compared too.
struct TOutcome {
    uint16_t Result = 0;
    bool Raised = false;
    std::vector<uint16_t> Masks;
};

template <typename TSearch>
TOutcome RunSearch(const std::vector<uint16_t>& AMasks, int AValueCount, TSearch ASearch) {
    TSUCells unit(static_cast<int>(AMasks.size()), AValueCount, true);
    for (size_t i = 0; i < AMasks.size(); ++i)
        unit.GetCell(static_cast<int>(i))->SetPossible(0xFFFF);
    TOutcome outcome;
    for (size_t i = 0; i < AMasks.size(); ++i) {
        try {
            unit.GetCell(static_cast<int>(i))->SetPossible(AMasks[i]);
        } catch (const EPossibleBinMaskError&) {
            // an empty cell, on purpose
        }
    }
    try {
        outcome.Result = ASearch(unit);
    } catch (const EPossibleBinMaskError&) {
        outcome.Raised = true;
    }
    for (int i = 0; i < unit.GetCellCount(); ++i)
        outcome.Masks.push_back(unit.GetCell(i)->GetPossible());
    return outcome;
}

// A unit that could come from a grid: every cell keeps a value of one valid
// assignment and gains other values with probability ADensity; some cells are
// solved. With AScramble, masks are drawn freely instead (contradictions
// included), and now and then a cell is empty. Half the units get a planted
// hidden subset of 2 to 6 cells, some of them already cut down.
std::vector<uint16_t> RandomUnit(int ACount, double ADensity, bool AScramble, std::mt19937& ARandom) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    // Cell i's value in the valid assignment is values[i].
    std::vector<int> values(static_cast<size_t>(ACount));
    for (int i = 0; i < ACount; ++i)
        values[i] = i;
    std::shuffle(values.begin(), values.end(), ARandom);
    // The share of solved cells is drawn per unit, in [0, 0.5).
    const double solved = chance(ARandom) * 0.5;
    std::vector<uint16_t> masks;
    for (int i = 0; i < ACount; ++i) {
        // Scrambled cells start with no bit, so they hold no assigned value.
        uint16_t mask = AScramble ? 0 : static_cast<uint16_t>(1u << values[i]);
        if (AScramble && chance(ARandom) < 0.03) {
            masks.push_back(0);
            continue;
        }
        if (!AScramble && chance(ARandom) < solved) {
            masks.push_back(mask);
            continue;
        }
        for (int v = 0; v < ACount; ++v)
            if (chance(ARandom) < ADensity) mask |= static_cast<uint16_t>(1u << v);
        // A cell whose draws gave nothing falls back to its assigned value; only the 3% branch
        // leaves a cell empty.
        if (mask == 0) mask = static_cast<uint16_t>(1u << values[i]);
        masks.push_back(mask);
    }
    if (chance(ARandom) < 0.5) {
        // Size runs 2..6 when ACount is 7 or more; for ACount 4, min(5, 2) gives size 2 or 3.
        const int size = 2 + static_cast<int>(ARandom() % std::min(5, ACount - 2));
        std::vector<int> cells(static_cast<size_t>(ACount));
        for (int i = 0; i < ACount; ++i)
            cells[i] = i;
        std::shuffle(cells.begin(), cells.end(), ARandom);
        uint16_t subset = 0;
        for (int k = 0; k < size; ++k)
            subset |= static_cast<uint16_t>(1u << values[k]);
        const bool reduced = chance(ARandom) < 0.2;
        for (int k = 0; k < ACount; ++k) {
            uint16_t& mask = masks[cells[k]];
            if (k < size) {
                // A reduced subset cell holds exactly the subset; otherwise the subset is added to
                // what it had.
                mask = reduced ? subset : static_cast<uint16_t>(mask | subset);
            } else if (mask != 0) {
                mask &= static_cast<uint16_t>(~subset);
                // Every other non-empty cell loses all subset values, which leaves them hidden in
                // the chosen cells; a cell emptied by that gets one value outside the subset,
                // while empty cells stay 0.
                if (mask == 0) mask = static_cast<uint16_t>(1u << values[size + ARandom() % (ACount - size)]);
            }
        }
    }
    return masks;
}

} // namespace

TEST(HiddenSubsetSearch, SameAnswersAsTheWordForWordRule) {
    std::mt19937 random(20240611);
    int compared = 0, skipped = 0, hits = 0, deep = 0, raised = 0;
    for (int round = 0; round < 3000; ++round) {
        // Units of 4 to 16 cells; every fourth round is scrambled, and density runs from 0.15 to
        // just under 0.8.
        const int count = 4 + static_cast<int>(random() % 13);
        const bool scramble = round % 4 == 3;
        const double density = 0.15 + 0.65 * (random() % 1000) / 1000.0;
        const std::vector<uint16_t> masks = RandomUnit(count, density, scramble, random);
        // Every tenth round starts at depth 2 or 3, the rest at 1.
        const int depth = round % 10 == 9 ? 2 + static_cast<int>(random() % 2) : 1;
        long budget = 3000;
        TOutcome expected;
        try {
            expected = RunSearch(masks, count, [&](TSUEntity& AUnit) {
                return LiteralFindHiddenSubset(AUnit, depth, budget);
            });
        } catch (const TTooSlow&) {
            ++skipped;
            continue;
        }
        const TOutcome actual =
            RunSearch(masks, count, [&](TSUEntity& AUnit) { return AUnit.FindHiddenSubset(depth); });
        // Both the raise, the result and every final mask must match the literal rule.
        ASSERT_EQ(actual.Raised, expected.Raised) << "round " << round;
        ASSERT_EQ(actual.Result, expected.Result) << "round " << round;
        ASSERT_EQ(actual.Masks, expected.Masks) << "round " << round;
        ++compared;
        hits += expected.Result != 0;
        // Deep hits are results of three or more values.
        deep += expected.Result != 0 && BitCount(expected.Result) > 2;
        raised += expected.Raised;
    }
    // The comparison must have covered the interesting cases.
    EXPECT_GT(compared, 2700);
    // Thresholds out of 3000 rounds, so a change that stops the generator from reaching a case
    // fails here.
    EXPECT_LT(skipped, 200);
    EXPECT_GT(hits, 800);
    EXPECT_GT(deep, 500);
    EXPECT_GT(raised, 100);
}

TEST(HiddenSubsetSearch, GroupsOfMoreCellsThanAGridUnitTakeTheSameRule) {
    // Groups of 17 to 24 cells, which the search compares set by set rather
    // than sixteen at a time; every other one with a hidden pair planted.
    std::mt19937 random(20261217);
    int compared = 0, hits = 0;
    for (int round = 0; round < 400; ++round) {
        const int count = 17 + static_cast<int>(random() % 8);
        // More cells than values, 9 to 16 values over 17 to 24 cells.
        const int values = 9 + static_cast<int>(random() % 8);
        std::vector<uint16_t> masks(static_cast<size_t>(count));
        for (uint16_t& mask : masks) {
            mask = 0;
            for (int v = 0; v < values; ++v)
                if (random() % 100 < 30) mask |= static_cast<uint16_t>(1u << v);
            if (mask == 0) mask = static_cast<uint16_t>(1u << (random() % values));
        }
        if (round % 2 == 0) {
            const uint16_t pair =
                static_cast<uint16_t>((1u << (random() % values)) | (1u << (random() % values)));
            for (uint16_t& mask : masks)
                if ((mask & ~pair) != 0) mask &= static_cast<uint16_t>(~pair);
            masks[random() % masks.size()] |= pair;
            masks[random() % masks.size()] |= pair;
        }
        long budget = 3000;
        TOutcome expected;
        try {
            expected = RunSearch(masks, values,
                                 [&](TSUEntity& AUnit) { return LiteralFindHiddenSubset(AUnit, 1, budget); });
        } catch (const TTooSlow&) {
            continue;
        }
        const TOutcome actual =
            RunSearch(masks, values, [](TSUEntity& AUnit) { return AUnit.FindHiddenSubset(1); });
        ASSERT_EQ(actual.Raised, expected.Raised) << "round " << round;
        ASSERT_EQ(actual.Result, expected.Result) << "round " << round;
        ASSERT_EQ(actual.Masks, expected.Masks) << "round " << round;
        ++compared;
        hits += expected.Result != 0;
    }
    EXPECT_GT(compared, 300);
    EXPECT_GT(hits, 100);
}

TEST(HiddenSubsetSearch, AnEmptyCellRaisesOnlyWhenAPairIsTried) {
    struct TCase {
        std::vector<uint16_t> Masks;
        bool Raises;
    };
    const TCase cases[] = {
        {{Bits({1, 2}), Bits({1, 2, 3}), 0, Bits({3, 4})}, true},
        {{Bits({1}), Bits({2}), 0, Bits({3, 4})}, false},
    };
    for (const TCase& c : cases) {
        const TOutcome outcome =
            RunSearch(c.Masks, 4, [](TSUEntity& AUnit) { return AUnit.FindHiddenSubset(1); });
        EXPECT_EQ(outcome.Raised, c.Raises);
        EXPECT_EQ(outcome.Result, 0);
    }
}
