#include "solver/Rating.h"

#include "model/Tick.h"

void RateCopy(const TSU99Table& APuzzle, TSU99Table& ARated, bool ABranch, int AMaxSolutions,
              uint32_t ATimeLimit, uint64_t AMemoryLimit) {
    ARated.Assign(&APuzzle);
    ARated.FStartTick = GetTickCount();
    ARated.FTimeLimit = ATimeLimit;
    ARated.FMemoryLimit = AMemoryLimit;
    ARated.Solve(ABranch, AMaxSolutions, 1, 0, nullptr);
}

const TSU99Table* FirstSolved(const TSU99Table& ATable) {
    if (ATable.IsSolved(false)) return &ATable;
    for (int i = 0; i < ATable.ChildCount(); ++i)
        if (const TSU99Table* solved = FirstSolved(*ATable.GetChild(i))) return solved;
    return nullptr;
}
