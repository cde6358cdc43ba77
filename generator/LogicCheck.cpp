#include "generator/LogicCheck.h"

#include <bit>
#include <cstdint>

#include "model/Bits.h"
#include "model/Tick.h"
#include "solver/BitTricks.h"
#include "solver/MaskTechniques.h"

TLogicCheck::TLogicCheck(const TSU99Table& ASolution)
    : FGrid(ASolution.ColCount(), ASolution.InsideTableWidth()),
      FSolution(static_cast<size_t>(ASolution.ColCount() * ASolution.ColCount())),
      FAll(AllValuesMask(ASolution.ColCount())) {
    const int n = ASolution.ColCount();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            FSolution[y * n + x] = ASolution.GetCell(x, y)->GetPossible();
    FHeld.resize(FSolution.size());
    for (size_t cell = 0; cell < FSolution.size(); ++cell)
        FHeld[cell] = SolvedBit(FSolution[cell]);
    FHeldInExact = FGrid.SolvedInUnits(FHeld.data(), FHeldIn);
    // Without a time limit: a grid whose every cell is given takes no time.
    FFirstHeldSolves = FHeldInExact && Solves(FHeld.data(), FHeldIn, -1, TickCountMs(), UINT32_MAX);
}

namespace {

// False only where FindNakedSubset surely finds nothing: a hit needs two
// cells of one mask of two values or more, or a solved cell whose value
// another cell holds. Far cheaper than the search, and most units at a
// stuck grid have neither.
bool MayHoldNakedSubset(const uint16_t* AMasks, int ACount) {
    uint16_t solved = 0, open = 0;
    for (int i = 0; i < ACount; ++i) {
        const uint16_t mask = AMasks[i];
        if (IsSingleBit(mask)) {
            solved |= mask;
            continue;
        }
        open |= mask;
        for (int j = i + 1; j < ACount; ++j)
            if (AMasks[j] == mask) return true;
    }
    return (solved & open) != 0;
}

} // namespace

bool TLogicCheck::Solves(const TSU99Table& APuzzle, uint32_t AStartTick, uint32_t ATimeLimit) {
    const int n = APuzzle.ColCount();
    FGivens.resize(FSolution.size());
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            FGivens[y * n + x] = SolvedBit(APuzzle.GetCell(x, y)->GetPossible());
    TCandidatePropagation::TUnitValues solved;
    // A value given twice in a unit: the puzzle has no solution.
    if (!FGrid.SolvedInUnits(FGivens.data(), solved)) return false;
    return Solves(FGivens.data(), solved, -1, AStartTick, ATimeLimit);
}

bool TLogicCheck::SolvesWithout(int ACell, uint32_t AStartTick, uint32_t ATimeLimit) {
    const uint16_t value = FHeld[ACell];
    FHeld[ACell] = 0;
    if (!FHeldInExact) {
        // Only a fill that failed leaves a unit with a value twice; such a
        // puzzle is worked out afresh every time.
        TCandidatePropagation::TUnitValues solved;
        return FGrid.SolvedInUnits(FHeld.data(), solved) &&
               Solves(FHeld.data(), solved, -1, AStartTick, ATimeLimit);
    }
    for (const int unit : FGrid.UnitsOf(ACell))
        FHeldIn[unit] &= static_cast<uint16_t>(~value);
    return Solves(FHeld.data(), FHeldIn, FFirstHeldSolves ? ACell : -1, AStartTick, ATimeLimit);
}

void TLogicCheck::GiveBack(int ACell) {
    const uint16_t value = SolvedBit(FSolution[ACell]);
    FHeld[ACell] = value;
    for (const int unit : FGrid.UnitsOf(ACell))
        FHeldIn[unit] |= value;
}

bool TLogicCheck::Solves(const uint16_t* AGivens, const TCandidatePropagation::TUnitValues& ASolved, int AEmptied,
                         uint32_t AStartTick, uint32_t ATimeLimit) {
    if (AEmptied >= 0 && TakenBackAtLoad(AGivens, ASolved, AEmptied)) return true;
    FGrid.LoadGivens(AGivens, ASolved);
    FNoNakedSubset = FNoHiddenSubset = 0;
    FNoXWing = {};
    if (AEmptied >= 0 && FGrid.PropagateUntilSolved(AEmptied)) return FGrid.Mask(AEmptied) == FSolution[AEmptied];
    for (;;) {
        FGrid.Propagate();
        if (FGrid.Failed()) return false;
        if (FGrid.OpenCells() == 0) break;
        if (static_cast<uint32_t>(TickCountMs() - AStartTick) > ATimeLimit) return false;
        NoteChanges();
        if (!NakedSubsetStep() && !HiddenSubsetStep() && !XWingStep(true) && !XWingStep(false)) return false;
    }
    for (int cell = 0; cell < static_cast<int>(FSolution.size()); ++cell)
        if (FGrid.Mask(cell) != FSolution[cell]) return false;
    return true;
}

bool TLogicCheck::TakenBackAtLoad(const uint16_t* AGivens, const TCandidatePropagation::TUnitValues& ASolved,
                                  int ACell) const {
    // Worked out from the givens alone: a load is dearer than this test.
    const auto solvedAround = [this, &ASolved](int ACellAt) {
        const auto& units = FGrid.UnitsOf(ACellAt);
        return static_cast<uint16_t>(ASolved[units[0]] | ASolved[units[1]] | ASolved[units[2]]);
    };
    const uint16_t value = FSolution[ACell];
    const auto all = static_cast<uint16_t>(FAll & ~solvedAround(ACell));
    if (all == value) return true;
    if ((all & value) == 0) return false;
    const int n = FGrid.ColCount();
    for (const int u : FGrid.UnitsOf(ACell)) {
        const auto& unit = FGrid.Units()[u];
        bool only = true;
        for (int i = 0; i < n && only; ++i) {
            const int other = unit[i];
            only = other == ACell || AGivens[other] != 0 || (solvedAround(other) & value) != 0;
        }
        if (only) return true;
    }
    return false;
}

void TLogicCheck::NoteChanges() {
    const uint64_t changed = FGrid.TakeChangedUnits();
    FNoNakedSubset &= ~changed;
    FNoHiddenSubset &= ~changed;
    if (changed != 0) FNoXWing = {};
}

void TLogicCheck::UnitMasks(const TCandidatePropagation::TUnit& AUnit, uint16_t* AMasks) const {
    for (int i = 0; i < FGrid.ColCount(); ++i)
        AMasks[i] = FGrid.Mask(AUnit[i]);
}

bool TLogicCheck::NakedSubsetStep() {
    const int n = FGrid.ColCount();
    for (int u = 0; u < 3 * n; ++u) {
        if ((FNoNakedSubset >> u) & 1) continue;
        const auto& unit = FGrid.Units()[u];
        uint16_t masks[16];
        UnitMasks(unit, masks);
        const int first = MayHoldNakedSubset(masks, n) ? FindNakedSubset(masks, n) : -1;
        if (first < 0) {
            FNoNakedSubset |= uint64_t{1} << u;
            continue;
        }
        for (int i = 0; i < n; ++i)
            if (masks[i] != masks[first]) FGrid.Remove(unit[i], masks[first]);
        return true;
    }
    return false;
}

bool TLogicCheck::HiddenSubsetStep() {
    const int n = FGrid.ColCount();
    for (int u = 0; u < 3 * n; ++u) {
        if ((FNoHiddenSubset >> u) & 1) continue;
        const auto& unit = FGrid.Units()[u];
        uint16_t masks[16];
        UnitMasks(unit, masks);
        if (ApplyHiddenSubsetMasks(masks, n) == 0) {
            FNoHiddenSubset |= uint64_t{1} << u;
            continue;
        }
        for (int i = 0; i < n; ++i)
            FGrid.Remove(unit[i], static_cast<uint16_t>(FGrid.Mask(unit[i]) & ~masks[i]));
        return true;
    }
    return false;
}

bool TLogicCheck::XWingStep(bool ARows) {
    if (FNoXWing[ARows ? 0 : 1]) return false;
    const int n = FGrid.ColCount();
    // Base line a, index i: cell (i, a) for rows, (a, i) for columns.
    const auto at = [n, ARows](int a, int i) { return ARows ? a * n + i : i * n + a; };
    uint16_t masks[256];
    for (int a = 0; a < n; ++a)
        for (int i = 0; i < n; ++i)
            masks[a * n + i] = FGrid.Mask(at(a, i));
    TXWing hit;
    if (!FindXWing(masks, n, hit)) {
        FNoXWing[ARows ? 0 : 1] = true;
        return false;
    }
    const uint16_t bit = static_cast<uint16_t>(1u << hit.Value);
    for (uint16_t rest = hit.Positions; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
        const int p = std::countr_zero(rest);
        for (int line = 0; line < n; ++line)
            if (line != hit.LineA && line != hit.LineB) FGrid.Remove(at(line, p), bit);
    }
    return true;
}
