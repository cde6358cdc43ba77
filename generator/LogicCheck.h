#pragma once
// The generator's removal test: does the solver's logic, without guessing,
// finish a puzzle whose solution is known?
//
// The solver answers that with a full solve that logs one step per pass and
// starts every pass over from its first technique. The test needs only the
// answer. Almost all of the solver's steps are the cheap techniques, which
// on such a grid stop where the solver's passes stop whatever their order
// (CandidatePropagation.h), so the test runs them as a propagation; only
// when they are all stuck does it take the solver's next step (a naked
// subset, hidden subset or X-wing, which do depend on order) exactly where
// the solver would, with the solver's own rule (solver/MaskTechniques.h).
// Every grid at which the solver takes those steps is reached here too, and
// so is its last one.
#include <cstdint>
#include <vector>

#include "model/Table.h"
#include "solver/CandidatePropagation.h"
#include "solver/MaskLogic.h"

class TLogicCheck {
public:
    // For puzzles of ASolution's geometry; ASolution is the known solution.
    explicit TLogicCheck(const TSU99Table& ASolution);

    // True when the logic solves APuzzle (givens hold one value, every other
    // cell is open) completely and to the known solution before ATimeLimit
    // milliseconds have passed since AStartTick.
    bool Solves(const TSU99Table& APuzzle, uint32_t AStartTick, uint32_t ATimeLimit);

    // The generator's form. The check holds a puzzle of its own, at first
    // every solved cell of the solution given, and empties cells of it one
    // at a time (cells are y * n + x).
    uint16_t Given(int ACell) const { return FHeld[ACell]; }
    // Empties ACell, a given, and answers as Solves for the puzzle left.
    // The caller empties only from a puzzle that solves: the first one held
    // when it does, or one this check last answered true for.
    //
    // That knowledge shortens many checks. Should the cheap techniques set
    // ACell to its value again before any other step, the grid they then
    // rest at is the one they rest at with ACell given: the given would
    // only have taken away what they take away anyway, and their end does
    // not depend on order (CandidatePropagation.h). From that grid on both
    // solves take the same steps, so this one solves too.
    bool SolvesWithout(int ACell, uint32_t AStartTick, uint32_t ATimeLimit);
    // Gives ACell its value of the solution back.
    void GiveBack(int ACell);

private:
    // Solves for the puzzle of AGivens, whose given values in each unit are
    // ASolved. AEmptied, when not -1, is a cell just emptied from a puzzle
    // that solves (SolvesWithout).
    bool Solves(const uint16_t* AGivens, const TCandidatePropagation::TUnitValues& ASolved, int AEmptied,
                uint32_t AStartTick, uint32_t ATimeLimit);
    // Whether the givens of AGivens (solving ASolved in each unit) alone
    // give ACell its value back: they leave it only that value, or leave it
    // the only cell of a unit that can hold it. Either is one step of the
    // cheap techniques.
    bool TakenBackAtLoad(const uint16_t* AGivens, const TCandidatePropagation::TUnitValues& ASolved,
                         int ACell) const;

    TCandidatePropagation& Grid() { return FLogic.Grid(); }
    const TCandidatePropagation& Grid() const { return FLogic.Grid(); }

    TMaskLogic FLogic;
    std::vector<uint16_t> FSolution;
    uint16_t FAll;
    // The puzzle of the TSU99Table form of Solves, as givens.
    std::vector<uint16_t> FGivens;
    // The generator's puzzle, the values given in each of its units (exact
    // only while no unit has a value given twice), and whether the first
    // one held solves.
    std::vector<uint16_t> FHeld;
    TCandidatePropagation::TUnitValues FHeldIn{};
    bool FHeldInExact = false;
    bool FFirstHeldSolves = false;
};
