#pragma once
// The one loop that makes a puzzle of a wanted level: generate, rate a copy
// as the new-puzzle dialog does, and go again until the level comes out or
// the caller ends it. The desktop program, the command-line tool, the
// puzzle server and the benchmarks all run this loop.
#include <cstdint>
#include <functional>
#include <optional>

#include "model/Table.h"

class TRandomSource;

// The symmetry of the new-puzzle dialog: values leave in pairs (x, y),
// (n-1-x, n-1-y), the half turn.
inline const TSymmetries NewPuzzleSymmetries{5};

struct TGenerationHooks {
    // Called before each attempt generates into the puzzle grid (the grid's
    // children are freed by it, so a view of them must let go first).
    std::function<void()> BeforeAttempt;
    // Called after each attempt has been rated, with its number (from 1)
    // and the level it rated.
    std::function<void(int AAttempt, uint8_t ALevel)> AfterAttempt;
    // Asked after each attempt: true ends the loop at once.
    std::function<bool()> Stop;
};

struct TGenerationResult {
    int Attempts = 0;
    // True when the last attempt rated the level asked for (or any level
    // when none was asked for); false when Stop ended the loop first.
    bool Reached = false;
};

// APuzzle keeps its geometry and receives each generated puzzle; ARated
// receives its rated, solved copy (its level, solution count and tree).
// ASymmetries are the kinds the givens are removed by. Exceptions of the
// generator and of the rating reach the caller.
TGenerationResult GeneratePuzzle(TSU99Table& APuzzle, TSU99Table& ARated, std::optional<uint8_t> ALevel,
                                 bool AYieldProcessor, TRandomSource& ARandom,
                                 const TGenerationHooks& AHooks = {},
                                 TSymmetries ASymmetries = NewPuzzleSymmetries);
