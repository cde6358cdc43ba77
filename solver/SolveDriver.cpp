#include "SolveDriver.h"

#include "model/Tick.h"

bool TSU99Table::TimeIsUp() const {
    // Unsigned difference: correct across the 32-bit wrap of the tick count.
    return static_cast<uint32_t>(TickCountMs() - FStartTick) > FTimeLimit;
}

void TSU99Table::Solve(bool ABranch, int AMaxSolutions, uint8_t AOption, int AStartCol,
                       const TSU99Table* AReference) {
    SolveWith(TTableSolveSteps{}, ABranch, AMaxSolutions, AOption, AStartCol, AReference);
}
