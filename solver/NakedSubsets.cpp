// Naked subsets: as many cells with one identical mask as that mask has values.
#include "UnitCells.h"
#include "model/Bits.h"
#include "model/Table.h"

namespace {

void ApplyNakedSubsetIn(TSUCell* const* ACells, int ACount, TPointArray& APoints) {
    TUnitScratch<uint16_t> masks(ACount);
    for (int i = 0; i < ACount; ++i)
        masks[i] = ACells[i]->GetPossible();
    bool changed = false;
    for (int i = 0; i < ACount && !changed; ++i) {
        APoints.clear();
        AddCellPoint(APoints, ACells[i]);
        const uint16_t subset = masks[i];
        const int size = BitCount(subset);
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
    return SolveNakedSubsetsMarked(nullptr);
}

bool TSU99Table::SolveNakedSubsetsMarked(TUnitMarks::TKinds* AMarks) {
    BeginStep(12);
    const auto tryUnit = [this, AMarks](const TSUCells& AUnit, int AKind, int AIndex) {
        if (AMarks != nullptr && (((*AMarks)[AKind] >> AIndex) & 1) == 0) return false;
        ApplyNakedSubsetIn(AUnit.FCells.data(), static_cast<int>(AUnit.FCells.size()), FUnitPoints);
        if (AddStepPoints(FUnitPoints)) {
            EndStep(FCurrentState);
            return true;
        }
        if (AMarks != nullptr) (*AMarks)[AKind] &= static_cast<uint16_t>(~(1u << AIndex));
        return false;
    };
    for (int i = 0; i < SquareCount(); ++i)
        if (tryUnit(*FSquares[i], 2, i)) return false;
    for (int y = 0; y < RowCount(); ++y)
        if (tryUnit(*FRows[y], 0, y)) return false;
    for (int x = 0; x < ColCount(); ++x)
        if (tryUnit(*FCols[x], 1, x)) return false;
    return true;
}
