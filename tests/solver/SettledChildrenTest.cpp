// A search for its outcome only settles branch children that the
// elimination alone ends in a contradiction, without their logged solves,
// and runs the logic of others on bare masks.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "Grids.h"
#include "model/Bits.h"
#include "model/StepCodes.h"
#include "model/Tick.h"
#include "solver/Rating.h"
#include "solver/SolveDriver.h"

namespace {

struct TGeometry {
    int Size;
    int Width;
};
constexpr TGeometry kGeometries[] = {{4, 2}, {6, 2}, {6, 3},  {8, 4}, {9, 3},
                                     {9, 3}, {9, 3}, {12, 3}, {16, 4}};

// A puzzle of the round: a random solution with a share of its values
// given, now and then one of them wrong; sparse enough to branch.
// Searched for up to kMaxSolutions solutions, for trees with many dead
// branches.
constexpr int kMaxSolutions = 50;
TSU99Table& MakePuzzle(int ARound, std::mt19937& ARandom, TSU99Table& APuzzle) {
    const TGeometry& g = kGeometries[ARound % std::size(kGeometries)];
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const auto grid = RandomSolution(g.Size, g.Width, ARandom);
    const double keep = (g.Size >= 12 ? 0.45 : 0.25) + 0.2 * chance(ARandom);
    SetRandomGivens(APuzzle, grid, g.Width, keep, ARound % 4 == 3, ARandom);
    return APuzzle;
}

void StartSearch(TSU99Table& ATable, const TSU99Table& APuzzle, uint64_t AMemoryLimit) {
    ATable.Assign(&APuzzle);
    ATable.FStartTick = TickCountMs();
    ATable.FTimeLimit = 0xFFFFFFFF;
    ATable.FMemoryLimit = AMemoryLimit;
}

bool EndsInContradiction(const TSU99Table& ATable) {
    const int count = ATable.SolveStateCount();
    return count > 0 && ATable.GetSolveStateCode(count - 1) == TStepCode::Contradiction;
}

// What a caller of the outcome reads of a tree: its shape, of every table
// whether it is solved and whether it ended in a contradiction, and the
// masks of those that did not.
std::string Outcome(const TSU99Table& ATable) {
    std::string text = std::to_string(ATable.ChildCount());
    text += ATable.IsSolved(false) ? 'S' : '-';
    if (EndsInContradiction(ATable))
        text += 'C';
    else
        text += ATable.GetMaskString();
    for (int i = 0; i < ATable.ChildCount(); ++i)
        text += '(' + Outcome(*ATable.GetChild(i)) + ')';
    return text;
}

// Children left settled: their logs end with the branch start and the
// contradiction, which no logged solve writes alone.
int SettledInTree(const TSU99Table& ATable) {
    const int count = ATable.SolveStateCount();
    int settled = count >= 2 && ATable.GetSolveStateCode(count - 2) == TStepCode::BranchStart &&
                  EndsInContradiction(ATable);
    for (int i = 0; i < ATable.ChildCount(); ++i)
        settled += SettledInTree(*ATable.GetChild(i));
    return settled;
}

} // namespace

// Run afterwards, each settled child's logged solve ends in a
// contradiction, with no more bytes than it was charged.
TEST(SettledChildren, EachIsAContradictionWithinItsCharge) {
    std::mt19937 random(515);
    int settledCount = 0;
    for (int round = 0; round < 1000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TSU99Table puzzle, rated;
        StartSearch(rated, MakePuzzle(round, random, puzzle), DefaultMemoryLimit);
        const TTableSolveSteps steps(TTickClock(), true);
        try {
            (void)SolveRun(rated, steps, true, kMaxSolutions, 1, 0, nullptr);
        } catch (const Exception&) {
        }
        for (const auto& settled : steps.TakeSettledChildren()) {
            ++settledCount;
            try {
                (void)SolveRun(*settled.Child, steps, true, settled.MaxSolutions, settled.Option,
                               settled.StartCol, nullptr);
            } catch (const Exception&) {
            }
            EXPECT_TRUE(EndsInContradiction(*settled.Child));
            EXPECT_EQ(settled.Child->ChildCount(), 0);
            EXPECT_LE(static_cast<int64_t>(settled.Child->Bytes()), settled.Charge);
        }
    }
    EXPECT_GT(settledCount, 400);
}

namespace {

// Given cells that store bits above their values, as a mask line can give
// them: a logged solve writes entries that only drop such bits.
void AddBitsAboveValues(TSU99Table& APuzzle) {
    const uint16_t above = static_cast<uint16_t>(~AllValuesMask(APuzzle.ColCount()));
    for (int x = 0; x < APuzzle.ColCount(); ++x)
        for (int y = 0; y < APuzzle.RowCount(); ++y) {
            TSUCell* cell = APuzzle.GetCell(x, y);
            if (BitCount(cell->GetPossible()) == 1) cell->SetPossible(cell->GetPossible() | above);
        }
}

} // namespace

// Under any memory budget, a search that settles children leaves the tree
// the logged search leaves, as far as its outcome goes, and stops on the
// budget exactly where that one does. Its children on masks are charged
// bounds, so a spent budget makes it start over: its root's log is then
// the logged search's too.
TEST(SettledChildren, TheSearchEndsAsTheLoggedOne) {
    std::mt19937 random(616);
    int stopped = 0, settledChildren = 0, startOvers = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TSU99Table puzzle;
        MakePuzzle(round, random, puzzle);
        // A copy keeps only the values: the bits go in after it.
        const auto start = [&](TSU99Table& ATable, uint64_t ALimit) {
            StartSearch(ATable, puzzle, ALimit);
            if (round % 3 == 1) AddBitsAboveValues(ATable);
        };
        // A budget far from reached, the whole logged tree's weight, a byte
        // less (spent only once the search is over), then budgets that cut
        // it short.
        TSU99Table full;
        start(full, DefaultMemoryLimit);
        try {
            full.Solve(true, kMaxSolutions, 1, 0, nullptr);
        } catch (const Exception&) {
        }
        const uint64_t weight = TreeBytes(full);
        for (const uint64_t limit : {DefaultMemoryLimit, weight, weight - 1, weight / 2, weight / 5}) {
            TSU99Table logged, settled;
            start(logged, limit);
            start(settled, limit);
            const TTableSolveSteps loggedSteps, settledSteps(TTickClock(), true);
            for (auto [table, steps] : {std::pair{&logged, &loggedSteps}, std::pair{&settled, &settledSteps}})
                try {
                    SolveWith(*table, *steps, true, kMaxSolutions, 1, 0, nullptr);
                } catch (const Exception&) {
                }
            ASSERT_EQ(Outcome(settled), Outcome(logged)) << "limit " << limit;
            ASSERT_EQ(Codes(settled), Codes(logged)) << "limit " << limit;
            ASSERT_EQ(MemoryBudgetSpent(settled), MemoryBudgetSpent(logged)) << "limit " << limit;
            settledChildren += SettledInTree(settled);
            startOvers += settledSteps.StartOvers();
            if (MemoryBudgetSpent(logged)) {
                ++stopped;
                EXPECT_EQ(settledSteps.ChargedBytes(), loggedSteps.ChargedBytes());
                EXPECT_EQ(TreeBytes(settled), TreeBytes(logged));
            }
        }
    }
    EXPECT_GT(stopped, 50);
    EXPECT_GT(settledChildren, 100);
    EXPECT_GT(startOvers, 50);
}

namespace {

struct TMaskedCount {
    int OnMasks = 0;
    int Logged = 0;
};

// Branches on AParent, stuck, as the search does, solving each child on
// masks beside a logged copy of it, then does the same under each child
// that ended stuck on masks, down to ADepth levels.
void CompareChildrenOnMasks(TSU99Table& AParent, int ADepth, TMaskedCount& ACount) {
    const int n = AParent.ColCount();
    int x = 0, y = 0;
    while (BitCount(AParent.GetCell(x, y)->GetPossible()) <= 1)
        if (++y == n) y = 0, ++x;
    std::vector<int> values;
    AParent.GetCell(x, y)->GetPossibleValues(values);
    for (const int value : values) {
        SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y) + " value " +
                     std::to_string(value));
        TSU99Table& masked = TSU99Table::CreateChild(AParent);
        TSU99Table& logged = TSU99Table::CreateChild(AParent);
        try {
            for (TSU99Table* child : {&masked, &logged}) {
                child->AddSolveState(TStepCode::BranchStart);
                child->GetCell(x, y)->SetValue(value);
            }
        } catch (const Exception&) {
            continue;
        }
        const TTableSolveSteps steps(TTickClock(), true);
        const auto end = steps.SolveOnMasks(masked, x, y);
        if (!end) {
            ++ACount.Logged;
            continue;
        }
        ++ACount.OnMasks;
        try {
            (void)SolveRun(logged, TTableSolveSteps{}, false, 1, 1, x, nullptr);
        } catch (const Exception&) {
        }
        ASSERT_FALSE(EndsInContradiction(logged));
        ASSERT_EQ(masked.GetMaskString(), logged.GetMaskString());
        ASSERT_EQ(end->Solved, logged.IsSolved(false));
        EXPECT_LE(static_cast<int64_t>(logged.FSolveStates.OwnBytesBound()), end->OwnLogBound);
        if (!end->Solved && ADepth > 1) CompareChildrenOnMasks(masked, ADepth - 1, ACount);
    }
}

} // namespace

// A child solved on masks rests where its logged solve rests, stuck or
// solved, and that solve's log takes no more than the child is charged for.
// The parents are stuck where the logged logic or the masks left them.
TEST(SettledChildren, ChildrenOnMasksEndAsTheirLoggedSolves) {
    std::mt19937 random(717);
    TMaskedCount count;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TSU99Table puzzle, parent;
        StartSearch(parent, MakePuzzle(round, random, puzzle), DefaultMemoryLimit);
        try {
            parent.Solve(false, 1, 1, 0, nullptr);
        } catch (const Exception&) {
            continue;
        }
        if (parent.IsSolved(false) || EndsInContradiction(parent)) continue;
        CompareChildrenOnMasks(parent, 3, count);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(count.OnMasks, 500);
    EXPECT_GT(count.Logged, 50);
}

// A child whose time is up when it comes runs its logged solve, which ends
// at its first time test; within its budget it runs on masks.
TEST(SettledChildren, ChildrenOnMasksOnlyWithinTheTimeBudget) {
    std::mt19937 random(818);
    const uint32_t inTime = 1000, late = 1001;
    int onMasks = 0;
    for (int round = 0; round < 40; ++round) {
        TSU99Table puzzle, parent;
        StartSearch(parent, MakePuzzle(round, random, puzzle), DefaultMemoryLimit);
        parent.FStartTick = 0;
        parent.FTimeLimit = 1000;
        try {
            parent.Solve(false, 1, 1, 0, nullptr);
        } catch (const Exception&) {
            continue;
        }
        if (parent.IsSolved(false) || EndsInContradiction(parent)) continue;
        int x = 0, y = 0;
        while (BitCount(parent.GetCell(x, y)->GetPossible()) <= 1)
            if (++y == parent.ColCount()) y = 0, ++x;
        for (const int value : parent.GetCell(x, y)->GetPossibleValues()) {
            TSU99Table& child = TSU99Table::CreateChild(parent);
            child.GetCell(x, y)->SetValue(value);
            const std::string before = child.GetMaskString();
            EXPECT_FALSE(TTableSolveSteps(TTickClock(&late), true).SolveOnMasks(child, x, y));
            EXPECT_EQ(child.GetMaskString(), before);
            onMasks += TTableSolveSteps(TTickClock(&inTime), true).SolveOnMasks(child, x, y).has_value();
        }
    }
    EXPECT_GT(onMasks, 20);
}
