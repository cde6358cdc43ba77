#include "solver/Rating.h"

#include "model/StepCodes.h"
#include "model/Tick.h"

void RateCopy(const TSU99Table& APuzzle, TSU99Table& ARated, bool ABranch, int AMaxSolutions,
              uint32_t ATimeLimit) {
    ARated.Assign(&APuzzle);
    ARated.FStartTick = TickCountMs();
    ARated.FTimeLimit = ATimeLimit;
    ARated.Solve(ABranch, AMaxSolutions, 1, 0, nullptr);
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
    if (count > 0 && ATable.GetSolveState(count - 1).Code == TStepCode::Contradiction)
        return true;
    // A branching table tries every candidate of its cell, so its children
    // cover all that is left under it.
    if (ATable.ChildCount() == 0) return false;
    for (int i = 0; i < ATable.ChildCount(); ++i)
        if (!SearchFinished(*ATable.GetChild(i))) return false;
    return true;
}
