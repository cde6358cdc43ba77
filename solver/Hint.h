#pragma once
// A hint for a grid being filled in: the first step of a logical solve of a
// copy that moves the grid on, with its sentence.
#include <cstdint>
#include <optional>

#include "model/Table.h"
#include "solver/Explain.h"

// Solves a copy of AGrid without branching, for at most ATimeLimit ms, and
// explains the first step of its log that places a value, or, unless
// APlacementsOnly, that removes a candidate. Nothing when logic finds no such
// step (the grid is complete, or needs a guess).
std::optional<TStepExplanation> FirstHint(const TSU99Table& AGrid, bool APlacementsOnly, TLanguage ALanguage,
                                          uint32_t ATimeLimit);
