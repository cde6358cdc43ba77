#pragma once
// Tables whose search is over, kept for the children of the next searches
// and the next puzzles of a batch, on any thread. Building a grid's cells
// and groups costs as much as a child's first passes, and a search makes
// children by the thousand; a kept table only needs its new masks.
#include <memory>
#include <vector>

class TSU99Table;

// A kept table of AColCount columns and squares AInsideTableWidth wide, or
// nullptr. It holds no log, children, scratch space or parent, its budgets
// are a new table's, and the room it holds is the room a new table of that
// geometry holds, so that the memory budget counts it the same.
std::unique_ptr<TSU99Table> TakeKeptTable(int AColCount, int AInsideTableWidth);

// Takes ATables and all their descendants, keeping as many as there is room
// for and freeing the rest; ATables is left empty.
void KeepTables(std::vector<std::unique_ptr<TSU99Table>>& ATables);
// The same for one table whose search is over, a root among them; ATable
// is left null.
void KeepTable(std::unique_ptr<TSU99Table>& ATable);
