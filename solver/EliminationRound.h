#pragma once
// The solver's elimination of solved values, as one round for a grid being
// played: the program's "fill in candidates" and its clean-up after a placed
// value take their removals from here, so that they cross out exactly what
// the solver would.
#include "model/Table.h"

// The masks ([column][row]) that one round of the elimination leaves: each
// cell loses the values of the cells of its row, column and square that are
// solved when the round begins (with AActing, only of the listed ones). A
// cell solved by the round does not act in turn, and a cell that would be
// left with nothing (two solved cells of one unit holding the same value,
// a wrong value next to its only place) keeps its mask. ATable is unchanged.
TPossibleBinMasks EliminationRound(const TSU99Table& ATable, const TPointArray* AActing = nullptr);
