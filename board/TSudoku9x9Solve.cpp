// Kept apart from the rest of the board so that programs which never solve
// through the board do not need the solver linked in.
#include "board/TSudoku9x9.h"
#include "model/Tick.h"

void TSudoku9x9::Solve(bool ABranch, int AMaxSolutions, uint8_t AExtra) {
    TSU99Table& table = *Table();
    table.ClearChildren();
    TSU99Table& child = TSU99Table::CreateChild(table);
    child.FStartTick = TickCountMs();
    child.Solve(ABranch, AMaxSolutions, AExtra, 0, nullptr);
}
