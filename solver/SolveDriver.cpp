#include "SolveDriver.h"

void TSU99Table::Solve(bool ABranch, int AMaxSolutions, uint8_t AOption, int AStartCol,
                       const TSU99Table* AReference) {
    SolveWith(*this, TTableSolveSteps{}, ABranch, AMaxSolutions, AOption, AStartCol, AReference);
}
