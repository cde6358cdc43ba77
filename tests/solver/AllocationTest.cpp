// The techniques reuse their scratch space, and the log appends into room
// set aside: a call allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "Grids.h"

namespace {

// Counted only while a test asks for it.
bool gCounting = false;
long gAllocations = 0;

struct TCountAllocations {
    TCountAllocations() {
        gAllocations = 0;
        gCounting = true;
    }
    ~TCountAllocations() { gCounting = false; }
    long Count() const { return gAllocations; }
};

const char kPuzzle[] = "....4....5.629.....82.1...9........3...472.8.......942.1.3.....86....21..7.16....";

} // namespace

void* operator new(size_t ASize) {
    if (gCounting) ++gAllocations;
    if (void* memory = std::malloc(ASize == 0 ? 1 : ASize)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* AMemory) noexcept {
    std::free(AMemory);
}
void operator delete(void* AMemory, size_t) noexcept {
    std::free(AMemory);
}

TEST(Allocations, TechniquesAllocateNothingOnceTheLogHasRoom) {
    TSU99Table table;
    SetGrid(table, 9, 3, kPuzzle);
    table.FSolveStates.Reserve(1000, 1000 * 81, 1000 * 81, 9);
    const std::function<bool(TSU99Table&)> techniques[] = {
        [](TSU99Table& t) { return t.EliminateInRows(); },
        [](TSU99Table& t) { return t.EliminateInCols(); },
        [](TSU99Table& t) { return t.EliminateInSquares(); },
        [](TSU99Table& t) { return t.SolveHiddenSingles(); },
        [](TSU99Table& t) { return t.SolvePointing(true); },
        [](TSU99Table& t) { return t.SolvePointing(false); },
        [](TSU99Table& t) { return t.SolveClaiming(true); },
        [](TSU99Table& t) { return t.SolveClaiming(false); },
        [](TSU99Table& t) { return t.SolveNakedSubsets(); },
        [](TSU99Table& t) { return t.SolveHiddenSubsets(); },
        [](TSU99Table& t) { return t.SolveXWings(); },
    };
    // Scratch space is set aside on the first call; after that nothing is
    // allocated. Passes run as the driver
    // runs them, so the grid stays consistent.
    techniques[0](table);
    int calls = 0;
    for (bool stable = false; !stable;) {
        stable = true;
        for (const auto& technique : techniques) {
            TCountAllocations count;
            const bool nothing = technique(table);
            const long allocations = count.Count();
            ++calls;
            EXPECT_EQ(allocations, 0) << "call " << calls;
            if (!nothing) {
                stable = false;
                break;
            }
        }
    }
    EXPECT_TRUE(table.IsSolved(false));
    EXPECT_GT(calls, 100);
}

TEST(Allocations, AHiddenSubsetSearchOnAFullUnitAllocatesNothing) {
    TSUCells unit(16, 16, true);
    TCountAllocations count;
    EXPECT_EQ(unit.FindHiddenSubset(1), 0);
    EXPECT_EQ(count.Count(), 0);
}
