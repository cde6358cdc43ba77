#pragma once
// The generator's removal test: does the solver's logic, without guessing,
// finish a puzzle whose solution is known?
//
// The solver answers that with a full solve that logs one step per pass and
// starts every pass over from its first technique. The test needs only the
// answer, and almost all of those steps are the cheap techniques:
// eliminating solved values, hidden singles, pointing and claiming. Each of
// them only takes candidates away, none is ever kept from acting by another
// having acted first, and none can take away a value of the known solution.
// Run in any order on such a grid they therefore stop at the same grid: the
// largest one that none of them changes. So the test runs them as a plain
// propagation on bare masks, and only when they are all stuck takes the
// solver's next step (a naked subset, hidden subset or X-wing, which do
// depend on order) exactly where the solver would take it, with the
// solver's own rule (solver/MaskTechniques.h). Every grid at which the
// solver reaches those steps is reached here too, and so is its last one.
#include <array>
#include <cstdint>
#include <vector>

#include "model/Table.h"

class TLogicCheck {
public:
    // For puzzles of ASolution's geometry; ASolution is the known solution.
    explicit TLogicCheck(const TSU99Table& ASolution);

    // True when the logic solves APuzzle (givens hold one value, every other
    // cell is open) completely and to the known solution before ATimeLimit
    // milliseconds have passed since AStartTick.
    bool Solves(const TSU99Table& APuzzle, uint32_t AStartTick, uint32_t ATimeLimit);

private:
    using TUnit = std::array<uint8_t, 16>;

    void Load(const TSU99Table& APuzzle);
    // Drops ABits from cell ACell; a cell left with one value is queued.
    void Remove(int ACell, uint16_t ABits);
    // The cheap techniques until none of them changes anything.
    void Propagate();
    void EliminateQueued();
    bool PlaceHiddenSingles();
    bool PointAndClaim();
    bool PointAndClaimLine(int ASquare, bool ARows, int ALine);
    // The solver's next order-dependent step; false when there is none.
    bool NakedSubsetStep();
    bool HiddenSubsetStep();
    bool XWingStep(bool ARows);

    int FN;
    int FWidth;
    int FHeight;
    uint16_t FAll;
    // Units in the solver's order of subset steps (squares, rows, columns),
    // each with its cells in the grid's own order; cells are y * n + x.
    std::vector<TUnit> FUnits;
    // Row, column and square unit of every cell.
    std::vector<std::array<uint8_t, 3>> FUnitsOfCell;
    std::vector<uint16_t> FSolution;
    std::array<uint16_t, 256> FMasks{};
    std::array<uint8_t, 256> FQueue{};
    int FQueued = 0;
    int FOpen = 0;
    bool FFailed = false;
};
