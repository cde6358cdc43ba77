// The driver's own steps skip units they know hold nothing. Solving with the
// plain public techniques instead must give exactly the same tree.
#include <gtest/gtest.h>

#include <random>

#include "Grids.h"
#include "solver/SolveDriver.h"

namespace {

// Steps for SolveWith that call the table's public techniques in full and keep no state of their
// own: BeginPasses and ChargeMemory do nothing, and no memory or time limit is ever reported.
struct TPlainSteps {
    void BeginPasses(TSU99Table&) const {}
    // Slots 1 to 10 map to the techniques in the fill's order; any other slot, whatever its
    // number, falls to SolveXWings.
    bool Technique(TSU99Table& ATable, int ASlot) const {
        switch (ASlot) {
        case 1:
            return ATable.EliminateInRows();
        case 2:
            return ATable.EliminateInCols();
        case 3:
            return ATable.EliminateInSquares();
        case 4:
            return ATable.SolveHiddenSingles();
        case 5:
            return ATable.SolvePointing(true);
        case 6:
            return ATable.SolvePointing(false);
        case 7:
            return ATable.SolveClaiming(true);
        case 8:
            return ATable.SolveClaiming(false);
        case 9:
            return ATable.SolveNakedSubsets();
        case 10:
            return ATable.SolveHiddenSubsets();
        default:
            return ATable.SolveXWings();
        }
    }
    bool IsValid(TSU99Table& ATable) const { return ATable.IsValid(); }
    int CountSolutions(const TSU99Table& ARoot) const { return ARoot.CountSolutions(); }
    void ChargeMemory(int64_t) const {}
    bool IsCompatible(TSU99Table& ATable, const TSU99Table& AReference) const {
        return ATable.IsCompatible(AReference);
    }
    bool MemoryIsUp(const TSU99Table&) const { return false; }
    bool TimeIsUp(const TSU99Table&) const { return false; }
};

// Compares two solve trees recursively: each log entry's code, points and masks in order, then the
// final masks, the child count and each child. APath names the node, so root/1/0 is the first
// child of the root's second child.
void ExpectSameTree(const TSU99Table& AActual, const TSU99Table& AExpected, const std::string& APath) {
    ASSERT_EQ(AActual.SolveStateCount(), AExpected.SolveStateCount()) << APath;
    for (int i = 0; i < AActual.SolveStateCount(); ++i) {
        const TSUSolveStateTable& a = AActual.GetSolveState(i);
        const TSUSolveStateTable& e = AExpected.GetSolveState(i);
        ASSERT_EQ(a.Code, e.Code) << APath << " entry " << i;
        ASSERT_EQ(a.Points, e.Points) << APath << " entry " << i;
        ASSERT_TRUE(a.Masks == e.Masks) << APath << " entry " << i;
    }
    ASSERT_EQ(AActual.GetMaskString(), AExpected.GetMaskString()) << APath;
    ASSERT_EQ(AActual.ChildCount(), AExpected.ChildCount()) << APath;
    for (int i = 0; i < AActual.ChildCount(); ++i)
        ExpectSameTree(*AActual.GetChild(i), *AExpected.GetChild(i), APath + "/" + std::to_string(i));
}

struct TGeometry {
    int Size;
    int Width;
    bool Branch;
};

} // namespace

TEST(DriverEquivalence, SkippingUnitsChangesNothing) {
    const TGeometry geometries[] = {{4, 2, true},   {6, 2, true},   {6, 3, true},   {8, 4, true},
                                    {9, 3, true},   {9, 3, true},   {9, 3, true},   {10, 2, false},
                                    {12, 3, false}, {12, 4, false}, {15, 3, false}, {16, 4, false}};
    std::mt19937 random(77);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    int branched = 0, raised = 0, solved = 0;
    for (int round = 0; round < 600; ++round) {
        // Twelve geometries cycled over 600 rounds give each entry 50 rounds, so 9 x 3 with
        // branching, listed three times, gets 150.
        const TGeometry& g = geometries[round % std::size(geometries)];
        const auto grid = RandomSolution(g.Size, g.Width, random);
        // Branching rounds keep 20 to 60 percent of the givens; the others, the larger grids among
        // them, keep 35 to 75 percent.
        const double keep = g.Branch ? 0.2 + 0.4 * chance(random) : 0.35 + 0.4 * chance(random);
        TSU99Table puzzle;
        // Now and then a wrong given.
        SetRandomGivens(puzzle, grid, g.Width, keep, round % 5 == 4, random);
        TSU99Table reference;
        reference.SetGeometry(g.Size, g.Width);
        for (int y = 0; y < g.Size; ++y)
            for (int x = 0; x < g.Size; ++x)
                reference.GetCell(x, y)->SetValue(grid[y][x]);
        // Rounds 6, 13, 20 and so on pass the full solution as a reference; the rest pass none.
        const bool useReference = round % 7 == 6;

        TSU99Table actual, expected;
        std::string actualError, expectedError;
        for (TSU99Table* table : {&actual, &expected}) {
            table->Assign(&puzzle);
            table->FStartTick = TickCountMs();
            // The largest 32-bit value as the time limit, so the built-in solve is not cut short
            // by time either.
            table->FTimeLimit = 0xFFFFFFFF;
            // An exception is kept as its message, so a round where both sides raise the same
            // error still compares equal, and their partial trees are compared as well.
            try {
                if (table == &actual)
                    table->Solve(g.Branch, 2, 1, 0, useReference ? &reference : nullptr);
                else
                    SolveWith(*table, TPlainSteps{}, g.Branch, 2, 1, 0, useReference ? &reference : nullptr);
            } catch (const Exception& error) {
                (table == &actual ? actualError : expectedError) = error.what();
            }
        }
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_EQ(actualError, expectedError);
        ExpectSameTree(actual, expected, "root");
        // The counts come from the plain side; the thresholds below make sure branching, raised
        // errors and solved puzzles all came up.
        branched += expected.ChildCount() > 0;
        raised += !expectedError.empty();
        solved += expected.CountSolutions() > 0;
    }
    EXPECT_GT(branched, 50);
    EXPECT_GT(raised, 10);
    EXPECT_GT(solved, 200);
}
