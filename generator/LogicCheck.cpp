/*
 * Answers whether mask-based logic finishes a puzzle to a known solution, in two forms: a one-off
 * Solves on a table, and the generator's incremental SolvesWithout and GiveBack on a held puzzle.
 * The constructor stores the solution's masks and starts the held puzzle with every solved cell
 * given. It keeps the values given per unit in FHeldIn, so that each emptying or giving back
 * touches only the cell's units. Both forms end in the private Solves, which loads the givens,
 * propagates, and takes the next logic step whenever propagation stalls.
 */
#include "generator/LogicCheck.h"

#include <cstdint>

#include "model/Bits.h"
#include "model/Tick.h"
#include "solver/BitTricks.h"

TLogicCheck::TLogicCheck(const TSU99Table& ASolution)
    : FLogic(ASolution.ColCount(), ASolution.InsideTableWidth()),
      FSolution(static_cast<size_t>(ASolution.ColCount() * ASolution.ColCount())),
      FAll(AllValuesMask(ASolution.ColCount())) {
    const int n = ASolution.ColCount();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            FSolution[y * n + x] = ASolution.GetCell(x, y)->GetPossible();
    FHeld.resize(FSolution.size());
    for (size_t cell = 0; cell < FSolution.size(); ++cell)
        FHeld[cell] = SolvedBit(FSolution[cell]);
    // SolvedInUnits fails when a unit holds a value twice; FHeldIn is then not trusted, and
    // SolvesWithout recomputes the units on every call.
    FHeldInExact = Grid().SolvedInUnits(FHeld.data(), FHeldIn);
    // Without a time limit: a grid whose every cell is given takes no time.
    FFirstHeldSolves = FHeldInExact && Solves(FHeld.data(), FHeldIn, -1, TickCountMs(), UINT32_MAX);
}

bool TLogicCheck::Solves(const TSU99Table& APuzzle, uint32_t AStartTick, uint32_t ATimeLimit) {
    const int n = APuzzle.ColCount();
    FGivens.resize(FSolution.size());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            FGivens[y * n + x] = SolvedBit(APuzzle.GetCell(x, y)->GetPossible());
    TCandidatePropagation::TUnitValues solved;
    // A value given twice in a unit: the puzzle has no solution.
    if (!Grid().SolvedInUnits(FGivens.data(), solved)) return false;
    return Solves(FGivens.data(), solved, -1, AStartTick, ATimeLimit);
}

bool TLogicCheck::SolvesWithout(int ACell, uint32_t AStartTick, uint32_t ATimeLimit) {
    // The value is read before zeroing so that it can be taken out of the cell's units below.
    const uint16_t value = FHeld[ACell];
    FHeld[ACell] = 0;
    if (!FHeldInExact) {
        // Only a fill that failed leaves a unit with a value twice; such a
        // puzzle is worked out afresh every time.
        TCandidatePropagation::TUnitValues solved;
        return Grid().SolvedInUnits(FHeld.data(), solved) &&
               Solves(FHeld.data(), solved, -1, AStartTick, ATimeLimit);
    }
    for (const int unit : Grid().UnitsOf(ACell))
        FHeldIn[unit] &= static_cast<uint16_t>(~value);
    // The emptied cell is passed on only when the first held puzzle solves, because the shortcut
    // relies on emptying from a puzzle that solves.
    return Solves(FHeld.data(), FHeldIn, FFirstHeldSolves ? ACell : -1, AStartTick, ATimeLimit);
}

void TLogicCheck::GiveBack(int ACell) {
    // Restored from FSolution, so giving back a cell that was never emptied only sets bits that
    // are already set.
    const uint16_t value = SolvedBit(FSolution[ACell]);
    FHeld[ACell] = value;
    for (const int unit : Grid().UnitsOf(ACell))
        FHeldIn[unit] |= value;
}

bool TLogicCheck::Solves(const uint16_t* AGivens, const TCandidatePropagation::TUnitValues& ASolved,
                         int AEmptied, uint32_t AStartTick, uint32_t ATimeLimit) {
    // If the givens alone set the emptied cell back, the answer equals that of the earlier puzzle
    // that solved.
    if (AEmptied >= 0 && TakenBackAtLoad(AGivens, ASolved, AEmptied)) return true;
    Grid().LoadGivens(AGivens, ASolved);
    FLogic.Restart();
    // When PropagateUntilSolved reports the emptied cell, the answer rests on that cell's mask
    // alone matching the solution.
    if (AEmptied >= 0 && Grid().PropagateUntilSolved(AEmptied))
        return Grid().Mask(AEmptied) == FSolution[AEmptied];
    for (;;) {
        Grid().Propagate();
        if (Grid().Failed()) return false;
        if (Grid().OpenCells() == 0) break;
        // Unsigned subtraction keeps the elapsed time right across a wrap of the tick counter; a
        // limit of UINT32_MAX never trips.
        if (static_cast<uint32_t>(TickCountMs() - AStartTick) > ATimeLimit) return false;
        // No further step is available, so the logic is stuck short of a solution.
        if (!FLogic.TakeNextStep()) return false;
    }
    // A finished grid must match the known solution cell by cell; any other solution counts as a
    // failure.
    for (int cell = 0; cell < static_cast<int>(FSolution.size()); ++cell)
        if (Grid().Mask(cell) != FSolution[cell]) return false;
    return true;
}

bool TLogicCheck::TakenBackAtLoad(const uint16_t* AGivens, const TCandidatePropagation::TUnitValues& ASolved,
                                  int ACell) const {
    // Worked out from the givens alone: a load is dearer than this test.
    const auto solvedAround = [this, &ASolved](int ACellAt) {
        const auto& units = Grid().UnitsOf(ACellAt);
        return static_cast<uint16_t>(ASolved[units[0]] | ASolved[units[1]] | ASolved[units[2]]);
    };
    const uint16_t value = FSolution[ACell];
    // The candidates left to ACell are every value not given in its three units. For example, with
    // n = 4 and units giving 1, 2 and 4, all is 0b0100, which equals the value 3: a naked single.
    const auto all = static_cast<uint16_t>(FAll & ~solvedAround(ACell));
    if (all == value) return true;
    // The solution's value is already excluded, so no single can restore it at load.
    if ((all & value) == 0) return false;
    const int n = Grid().ColCount();
    for (const int u : Grid().UnitsOf(ACell)) {
        const auto& unit = Grid().Units()[u];
        bool only = true;
        for (int i = 0; i < n && only; ++i) {
            const int other = unit[i];
            // Every other cell of the unit is given or sees the value in its own units, which
            // leaves ACell the unit's only place for it: a hidden single.
            only = other == ACell || AGivens[other] != 0 || (solvedAround(other) & value) != 0;
        }
        if (only) return true;
    }
    return false;
}
