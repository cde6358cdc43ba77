// Kept apart from the rest of the board so that programs which never solve
// through the board do not need the solver linked in.
#include "board/TSudoku9x9.h"
#include "model/Tick.h"

void TSudoku9x9::Solve(bool ABranch, int AMaxSolutions, uint8_t AExtra) {
    TSU99Table& table = *Table();
    table.ClearChildren();
    auto owned = std::make_unique<TSU99Table>();
    TSU99Table& child = *owned;
    table.AddChild(std::move(owned));
    child.Assign(&table);
    child.FStartTick = TickCountMs();
    child.FTimeLimit = table.FTimeLimit;
    child.Solve(ABranch, AMaxSolutions, AExtra, 0, nullptr);
}
