// Naked subsets: as many cells with one identical mask as that mask has values.
#include <array>
#include <bit>

#include "MarkedTechniques.h"
#include "SolverScratch.h"
#include "UnitCells.h"
#include "UnitOrder.h"
#include "model/Bits.h"
#include "model/Table.h"

namespace {

void ApplyNakedSubsetIn(TSUCell* const* ACells, int ACount, TPointArray& APoints) {
    TUnitScratch<uint16_t> masks(ACount);
    std::array<int, 16> holders{};   // cells holding each value
    std::array<int, 17> withCount{}; // cells with each number of candidates
    for (int i = 0; i < ACount; ++i) {
        masks[i] = ACells[i]->GetPossible();
        ++withCount[BitCount(masks[i])];
        for (uint16_t rest = masks[i]; rest != 0; rest &= static_cast<uint16_t>(rest - 1))
            ++holders[std::countr_zero(rest)];
    }
    APoints.clear();
    bool changed = false;
    for (int i = 0; i < ACount && !changed; ++i) {
        const uint16_t subset = masks[i];
        const int size = BitCount(subset);
        // A subset needs size cells with this mask, and it removes something
        // only when its values are held beyond those cells: the size cells
        // hold size * size of them. Anything else changes nothing here.
        if (withCount[size] < size) continue;
        int held = 0;
        for (uint16_t rest = subset; rest != 0; rest &= static_cast<uint16_t>(rest - 1))
            held += holders[std::countr_zero(rest)];
        if (held <= size * size) continue;
        APoints.clear();
        AddCellPoint(APoints, ACells[i]);
        int matches = 1;
        for (int k = 0; k < ACount && matches <= size; ++k) {
            if (k == i || masks[k] != subset) continue;
            ++matches;
            AddCellPoint(APoints, ACells[k]);
        }
        if (matches != size) continue;
        for (int k = 0; k < ACount; ++k) {
            if (masks[k] == subset) continue;
            const uint16_t reduced = static_cast<uint16_t>(masks[k] & ~subset);
            if (reduced == masks[k]) continue;
            ACells[k]->SetPossible(reduced); // raises on an emptied cell
            masks[k] = reduced;
            changed = true;
        }
    }
    if (!changed) APoints.clear();
}

} // namespace

void TSUEntity::ApplyNakedSubset(TPointArray& APoints) {
    const TUnitCells cells(*this);
    ApplyNakedSubsetIn(cells.Data(), cells.Count(), APoints);
}

bool TSU99Table::SolveNakedSubsets() {
    return SolveNakedSubsetsMarked(*this, nullptr);
}

bool SolveNakedSubsetsMarked(TSU99Table& ATable, TUnitMarks::TKinds* AMarks) {
    TPointArray& unitPoints = SolverScratch(ATable).UnitPoints;
    ReserveStepPoints(unitPoints, ATable.FCurrentState.Points, ATable.ColCount());
    ATable.BeginStep(TStepCode::NakedSubset);
    const auto tryUnit = [&ATable, &unitPoints, AMarks](const TSUCells& AUnit, int AKind, int AIndex) {
        if (AMarks != nullptr && (((*AMarks)[AKind] >> AIndex) & 1) == 0) return false;
        ApplyNakedSubsetIn(AUnit.FCells.data(), static_cast<int>(AUnit.FCells.size()), unitPoints);
        if (ATable.AddStepPoints(unitPoints)) {
            ATable.EndStep(ATable.FCurrentState);
            return true;
        }
        if (AMarks != nullptr) (*AMarks)[AKind] &= static_cast<uint16_t>(~(1u << AIndex));
        return false;
    };
    return !AnySquareRowOrColumn(ATable, tryUnit);
}
