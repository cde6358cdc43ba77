#pragma once
// Rating a puzzle the way the new-puzzle loop does: a second root grid takes
// a copy and is solved from now on under a time limit.
#include <cstdint>

#include "model/Table.h"

// ARated := APuzzle, then Solve(ABranch, AMaxSolutions, 1, 0, none) on it.
// Exceptions of the copy and of Solve reach the caller.
void RateCopy(const TSU99Table& APuzzle, TSU99Table& ARated, bool ABranch, int AMaxSolutions,
              uint32_t ATimeLimit);

// The first solved grid of the tree, depth first in child order, ATable first.
const TSU99Table* FirstSolved(const TSU99Table& ATable);

// True when the search that left its tree under ATable looked everywhere:
// every table of the tree is solved, ended in a contradiction, or branched
// into children that all did. False when the time budget, a solve without
// branching or the solution limit left some table stuck on the way.
bool SearchFinished(const TSU99Table& ATable);
