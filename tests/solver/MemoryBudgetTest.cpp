// The memory budget bounds a search however long its time budget: the
// heaviest grid we know, searched under ten minutes of time and a few
// memory budgets, must stop at each budget by its own accounting.
#include <gtest/gtest.h>

#include "solver/Rating.h"

#include "Grids.h"
#include "model/TablePool.h"
#include "model/Tick.h"
#include "solver/SolveDriver.h"

namespace {

// 15 x 15, 12 givens, one of them wrong: no solution, and no contradiction
// that logic finds, so the search grows until a budget ends it (the grid of
// bench/compare/sparse15.txt).
const char kSparse15[] = "..B..FDK..................B...............................J..................."
                         "...A...............O........................................E............G....."
                         ".........D......................................L...................";

int TreeSize(const TSU99Table& ATable) {
    int size = 1;
    for (int i = 0; i < ATable.ChildCount(); ++i)
        size += TreeSize(*ATable.GetChild(i));
    return size;
}

// What a search of the sparse grid under ALimit bytes left.
struct TSearchEnd {
    int64_t Charged, Tree;
    int Size, Solutions;
};

TSearchEnd SearchSparse(int64_t ALimit, bool ASettleChildren = false) {
    TSU99Table rated;
    SetGrid(rated, 15, 3, kSparse15);
    rated.FStartTick = TickCountMs();
    rated.FTimeLimit = 600000;
    rated.FMemoryLimit = static_cast<uint64_t>(ALimit);
    TTableSolveSteps steps(TTickClock(), ASettleChildren);
    SolveWith(rated, steps, true, 2, 1, 0, nullptr);
    return {steps.ChargedBytes(), static_cast<int64_t>(TreeBytes(rated)), TreeSize(rated),
            rated.CountSolutions()};
}

} // namespace

// The children of one search are kept for the next; the next must end
// where a search of new tables ends.
TEST(MemoryBudget, ASearchOnKeptTablesEndsWhereOneOnNewTablesEnds) {
    while (TakeKeptTable(15, 3)) {} // the first search makes new tables only
    const TSearchEnd first = SearchSparse(4ll << 20);
    const TSearchEnd second = SearchSparse(4ll << 20);
    EXPECT_EQ(second.Charged, first.Charged);
    EXPECT_EQ(second.Tree, first.Tree);
    EXPECT_EQ(second.Size, first.Size);
    EXPECT_GT(first.Size, 64); // more children than are kept: both kinds in one search
}

// Children settled as contradictions are charged more than their logged
// solves take until the budget is reached; from there on their true charge
// must count, so that the search ends where the logged one does.
TEST(MemoryBudget, ASearchThatSettlesChildrenEndsWhereTheLoggedOneEnds) {
    // The grid's first settled children come past 4 MB.
    for (const int64_t limit : {1ll << 20, 4ll << 20, 16ll << 20}) {
        SCOPED_TRACE(limit);
        const TSearchEnd logged = SearchSparse(limit);
        const TSearchEnd settled = SearchSparse(limit, true);
        EXPECT_EQ(settled.Charged, logged.Charged);
        EXPECT_EQ(settled.Tree, logged.Tree);
        EXPECT_EQ(settled.Size, logged.Size);
        EXPECT_EQ(settled.Solutions, logged.Solutions);
    }
}

TEST(MemoryBudget, EndsTheSearchOfTheWorstSparseGridAtTheBudget) {
    TSU99Table fresh;
    fresh.SetGeometry(15, 3);
    const auto table = static_cast<int64_t>(fresh.Bytes());
    int previousSize = 0;
    for (const int64_t limit : {1ll << 20, 4ll << 20, 12ll << 20}) {
        SCOPED_TRACE(limit);
        const TSearchEnd end = SearchSparse(limit);
        // The accounting is the tree's memory, and it went past the budget
        // by no more than the one table made before the last test.
        EXPECT_EQ(end.Charged, end.Tree);
        EXPECT_GT(end.Tree, limit);
        EXPECT_LE(end.Tree, limit + 2 * table);
        EXPECT_EQ(end.Solutions, 0);
        // A larger budget lets the same search go further.
        EXPECT_GT(end.Size, previousSize);
        previousSize = end.Size;
    }
}
