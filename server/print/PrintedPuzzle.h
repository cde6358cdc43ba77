#pragma once
// One puzzle as it goes on paper: its givens and, when it has exactly one,
// its solution.
#include <cstdint>
#include <memory>
#include <string>

#include "model/Table.h"

enum class TSolutionCount {
    One,
    None,
    Several,
    Unknown, // the search ran out of time before it could tell
};

struct TPrintedPuzzle {
    std::unique_ptr<TSU99Table> Puzzle;   // givens only
    std::string Number;                   // its puzzle number, bank or not
    std::unique_ptr<TSU99Table> Solution; // set when Count is One
    TSolutionCount Count = TSolutionCount::Unknown;
};

// Solves AMasks with branching, looking for a second solution, within
// ATimeLimit milliseconds. The text and geometry must have passed the print
// request's checks. A grid whose logic runs into a contradiction has none.
TPrintedPuzzle SolveForPrint(int AColCount, int AInsideTableWidth, const std::string& AMasks,
                             uint32_t ATimeLimit);
