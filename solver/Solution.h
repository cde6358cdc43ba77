#pragma once
// Comparing a grid being filled in with the solution of its puzzle.
#include <optional>

#include "model/Table.h"

// The first cell, row by row, whose candidates no longer hold the value of
// ASolution (a solved grid) there: a wrong value, or the right one crossed
// out. Nothing when the grids differ in size or the grid is consistent with
// the solution.
std::optional<TPoint> FirstWrongCell(const TSU99Table& AGrid, const TSU99Table& ASolution);

// Every cell of AGrid decided and equal to the solved grid ASolution.
bool MatchesSolution(const TSU99Table& AGrid, const TSU99Table& ASolution);
