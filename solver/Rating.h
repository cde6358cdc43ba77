#pragma once
// Rating a puzzle the way the new-puzzle loop does: a second root grid takes
// a copy and is solved from now on under a time limit.
#include <cstdint>

#include "model/Table.h"
#include "model/Tick.h"

// Time budget of every rating solve, and of the grid the generator works on.
constexpr uint32_t RatingTimeLimit = 10000; // ms
// The rating search stops at the second solution: one more tells "several".
constexpr int RatingMaxSolutions = 2;

// ARated := APuzzle, then Solve(ABranch, AMaxSolutions, 1, 0, none) on it
// under ATimeLimit milliseconds of AClock and AMemoryLimit bytes. Exceptions
// of the copy and of Solve reach the caller.
//
// A time limit of 0 is no time at all: the start tick stays 0, as on a grid
// whose solve was never started, and the search ends at its first time
// test, after one pass that runs the basic techniques up to the first that
// changes something, and pointing only when none of them did.
void RateCopy(const TSU99Table& APuzzle, TSU99Table& ARated, bool ABranch, int AMaxSolutions,
              uint32_t ATimeLimit, uint64_t AMemoryLimit = DefaultMemoryLimit,
              TTickClock AClock = TTickClock());
// RateCopy without the copy: APuzzle itself is solved and becomes the rated
// grid, for a caller that built it only to rate it. Without AChildLogs, for
// a caller that reads of the branch children only how they end, children
// that the elimination alone ends in a contradiction, and those whose logic
// runs on masks to its end, keep short logs that say so
// (TTableSolveSteps::SettleContradiction and SolveOnMasks); all else is
// the same, but for where a spent time budget stops the search, which
// depends on timing anyway.
void RateInPlace(TSU99Table& APuzzle, bool ABranch, int AMaxSolutions, uint32_t ATimeLimit,
                 uint64_t AMemoryLimit = DefaultMemoryLimit, TTickClock AClock = TTickClock(),
                 bool AChildLogs = true);

// Rates APuzzle as the new-puzzle loop does: a branching solve of a copy in
// ARated, up to RatingMaxSolutions solutions, under RatingTimeLimit.
void RateAsNewPuzzle(const TSU99Table& APuzzle, TSU99Table& ARated);

// The heap bytes of ATable and its whole subtree (TSU99Table::Bytes).
uint64_t TreeBytes(const TSU99Table& ATable);

// True when the search that left its tree under ARated ended because the
// tree outgrew its memory budget.
bool MemoryBudgetSpent(const TSU99Table& ARated);

// True when the search under ARated ran past its time budget (its start
// tick and limit), read against AClock now.
bool TimeBudgetSpent(const TSU99Table& ARated, TTickClock AClock = TTickClock());

// The first solved grid of the tree, depth first in child order, ATable first.
const TSU99Table* FirstSolved(const TSU99Table& ATable);

// True when the search that left its tree under ATable looked everywhere:
// every table of the tree is solved, ended in a contradiction, or branched
// into children that all did. False when the time budget, a solve without
// branching or the solution limit left some table stuck on the way.
bool SearchFinished(const TSU99Table& ATable);
