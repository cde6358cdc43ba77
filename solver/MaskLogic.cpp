#include "solver/MaskLogic.h"

#include <bit>

#include "model/Bits.h"
#include "solver/BitTricks.h"
#include "solver/MaskTechniques.h"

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

void TMaskLogic::Restart() {
    FNoNakedSubset = FNoHiddenSubset = 0;
    FXWingValues = 0xFFFF;
}

void TMaskLogic::RestartAfterChange() {
    FNoNakedSubset = FNoHiddenSubset = ~uint64_t{0};
    FXWingValues = 0;
}

bool TMaskLogic::TakeNextStep() {
    NoteChanges();
    return NakedSubsetStep() || HiddenSubsetStep() || XWingStep();
}

void TMaskLogic::NoteChanges() {
    const uint64_t changed = FGrid.TakeChangedUnits();
    FNoNakedSubset &= ~changed;
    FNoHiddenSubset &= ~changed;
    FXWingValues |= FGrid.TakeChangedValues();
}

void TMaskLogic::UnitMasks(const TCandidatePropagation::TUnit& AUnit, uint16_t* AMasks) const {
    for (int i = 0; i < FGrid.ColCount(); ++i)
        AMasks[i] = FGrid.Mask(AUnit[i]);
}

template <typename TApply> bool TMaskLogic::FirstUnitActing(uint64_t& ANothingIn, TApply AApply) {
    const int n = FGrid.ColCount();
    for (int u = 0; u < 3 * n; ++u) {
        if ((ANothingIn >> u) & 1) continue;
        const auto& unit = FGrid.Units()[u];
        uint16_t masks[16];
        UnitMasks(unit, masks);
        if (AApply(unit, masks)) return true;
        ANothingIn |= uint64_t{1} << u;
    }
    return false;
}

bool TMaskLogic::NakedSubsetStep() {
    const int n = FGrid.ColCount();
    return FirstUnitActing(
        FNoNakedSubset, [this, n](const TCandidatePropagation::TUnit& AUnit, uint16_t* AMasks) {
            const int first = MayHoldNakedSubset(AMasks, n) ? FindNakedSubset(AMasks, n) : -1;
            if (first < 0) return false;
            for (int i = 0; i < n; ++i)
                if (AMasks[i] != AMasks[first]) FGrid.Remove(AUnit[i], AMasks[first]);
            return true;
        });
}

bool TMaskLogic::HiddenSubsetStep() {
    const int n = FGrid.ColCount();
    return FirstUnitActing(
        FNoHiddenSubset, [this, n](const TCandidatePropagation::TUnit& AUnit, uint16_t* AMasks) {
            if (ApplyHiddenSubsetMasks(AMasks, n) == 0) return false;
            for (int i = 0; i < n; ++i)
                FGrid.Remove(AUnit[i], static_cast<uint16_t>(FGrid.Mask(AUnit[i]) & ~AMasks[i]));
            return true;
        });
}

bool TMaskLogic::XWingStep() {
    if (FXWingValues == 0) return false;
    const int n = FGrid.ColCount();
    // Both forms from one reading of the cells, for the values to look at:
    // the columns form looks only when the rows form found nothing.
    TXWingPositions byRows{}, byCols{};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            AddXWingPositions(byRows, byCols, x, y, FGrid.Mask(y * n + x) & FXWingValues);
    for (const bool rows : {true, false}) {
        TXWing hit;
        if (!FindXWing(rows ? byRows : byCols, n, hit, FXWingValues)) continue;
        // Base line a, index i: cell (i, a) for rows, (a, i) for columns.
        const auto at = [n, rows](int a, int i) { return rows ? a * n + i : i * n + a; };
        const uint16_t bit = static_cast<uint16_t>(1u << hit.Value);
        for (uint16_t rest = hit.Positions; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
            const int p = std::countr_zero(rest);
            for (int line = 0; line < n; ++line)
                if (line != hit.LineA && line != hit.LineB) FGrid.Remove(at(line, p), bit);
        }
        return true;
    }
    FXWingValues = 0;
    return false;
}
