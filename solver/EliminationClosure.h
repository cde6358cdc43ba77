#pragma once
// Whether a branch child ends in a contradiction before any technique but
// the elimination acts.
//
// Solved values leaving their units, until none is held elsewhere, ends at
// one grid whatever the order: each removal only makes more cells solved.
// The driver's first three slots run before any other until they find
// nothing, so they reach that grid, and a cell it leaves empty is emptied
// on the way and ends the solve as a contradiction.
#include "model/Table.h"

// True when that grid has an empty cell, for a grid where every solved
// value but that of cell (AX, AY) has already left its units (a branch
// child, just set from a parent whose logic is stuck). Another grid gets a
// true answer only when the answer is true, but not every time it is.
bool EliminationEmptiesCell(const TSU99Table& ATable, int AX, int AY);
