/*
 * Solves a copy of the puzzle, or the puzzle itself, with the rating settings, then walks the
 * resulting tree of branch tables depth first: finding the first solved table, whether every
 * branch ended, the tree's total heap bytes, and whether the time or memory budget was exceeded.
 */
#include "solver/Rating.h"

#include "model/StepCodes.h"
#include "model/Tick.h"
#include "solver/SolveDriver.h"

void RateCopy(const TSU99Table& APuzzle, TSU99Table& ARated, bool ABranch, int AMaxSolutions,
              uint32_t ATimeLimit, uint64_t AMemoryLimit, TTickClock AClock) {
    ARated.Assign(&APuzzle);
    RateInPlace(ARated, ABranch, AMaxSolutions, ATimeLimit, AMemoryLimit, AClock);
}

void RateInPlace(TSU99Table& APuzzle, bool ABranch, int AMaxSolutions, uint32_t ATimeLimit,
                 uint64_t AMemoryLimit, TTickClock AClock, bool AChildLogs) {
    APuzzle.FStartTick = ATimeLimit == 0 ? 0 : AClock.Now();
    APuzzle.FTimeLimit = ATimeLimit;
    APuzzle.FMemoryLimit = AMemoryLimit;
    // The steps settle branch children only when their logs are not wanted; option 1, start column
    // 0 and no reference grid are fixed for rating.
    SolveWith(APuzzle, TTableSolveSteps(AClock, !AChildLogs), ABranch, AMaxSolutions, 1, 0, nullptr);
}

void RateAsNewPuzzle(const TSU99Table& APuzzle, TSU99Table& ARated) {
    RateCopy(APuzzle, ARated, true, RatingMaxSolutions, RatingTimeLimit);
}

const TSU99Table* FirstSolved(const TSU99Table& ATable) {
    if (ATable.IsSolved(false)) return &ATable;
    for (int i = 0; i < ATable.ChildCount(); ++i)
        if (const TSU99Table* solved = FirstSolved(*ATable.GetChild(i))) return solved;
    return nullptr;
}

bool SearchFinished(const TSU99Table& ATable) {
    if (ATable.IsSolved(false)) return true;
    const int count = ATable.SolveStateCount();
    // A table whose last log entry is a contradiction ended its own branch, so nothing below it is
    // left open.
    if (count > 0 && ATable.GetSolveStateCode(count - 1) == TStepCode::Contradiction) return true;
    // A branching table tries every candidate of its cell, so its children
    // cover all that is left under it.
    if (ATable.ChildCount() == 0) return false;
    for (int i = 0; i < ATable.ChildCount(); ++i)
        if (!SearchFinished(*ATable.GetChild(i))) return false;
    return true;
}

uint64_t TreeBytes(const TSU99Table& ATable) {
    uint64_t bytes = ATable.Bytes();
    for (int i = 0; i < ATable.ChildCount(); ++i)
        bytes += TreeBytes(*ATable.GetChild(i));
    return bytes;
}

bool MemoryBudgetSpent(const TSU99Table& ARated) {
    return TreeBytes(ARated) > ARated.FMemoryLimit;
}

bool TimeBudgetSpent(const TSU99Table& ARated, TTickClock AClock) {
    // The difference is taken modulo 2^32, so a 32-bit tick count that wraps still yields the
    // elapsed time: start 4294967290 and now 10 give 16.
    return static_cast<uint32_t>(AClock.Now() - ARated.FStartTick) > ARated.FTimeLimit;
}
