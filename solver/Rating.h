#pragma once
// Rating a puzzle the way the new-puzzle loop does: a second root grid takes
// a copy and is solved from now on under a time limit.
#include <cstdint>

#include "model/Table.h"

// ARated := APuzzle, then Solve(ABranch, AMaxSolutions, 1, 0, none) on it
// under ATimeLimit milliseconds and AMemoryLimit bytes. Exceptions of the
// copy and of Solve reach the caller.
void RateCopy(const TSU99Table& APuzzle, TSU99Table& ARated, bool ABranch, int AMaxSolutions,
              uint32_t ATimeLimit, uint64_t AMemoryLimit = DefaultMemoryLimit);

// The first solved grid of the tree, depth first in child order, ATable first.
const TSU99Table* FirstSolved(const TSU99Table& ATable);
