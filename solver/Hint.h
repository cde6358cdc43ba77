#pragma once
// A hint for a grid being filled in: the first step of a logical solve of a
// copy that tells the user something new, with its sentence.
#include <cstdint>
#include <optional>

#include "model/Table.h"
#include "solver/Explain.h"

struct THint {
    TStepExplanation Step;
    // The cell to show: the first the step solves, or crosses a candidate
    // out of, that the user has not dealt with yet.
    TPoint Cell;
};

// Solves a copy of AGrid's values without branching, for at most
// ATimeLimit ms, and explains the first step that places a value AGrid does
// not hold yet, or, unless APlacementsOnly, that removes a candidate AGrid
// still shows. Nothing when logic finds no such step (the grid is complete,
// or needs a guess). Exceptions of the solve reach the caller.
std::optional<THint> FirstHint(const TSU99Table& AGrid, bool APlacementsOnly, TLanguage ALanguage,
                               uint32_t ATimeLimit);
