// Naked subsets: as many cells with one identical mask as that mask has values.
#include <array>
#include <bit>

#include "MarkedTechniques.h"
#include "MaskTechniques.h"
#include "SolverScratch.h"
#include "UnitCells.h"
#include "UnitOrder.h"
#include "model/Bits.h"
#include "model/Table.h"

int FindNakedSubset(const uint16_t* AMasks, int ACount) {
    std::array<int, 16> holders{};   // cells holding each value
    std::array<int, 17> withCount{}; // cells with each number of candidates
    for (int i = 0; i < ACount; ++i) {
        ++withCount[BitCount(AMasks[i])];
        for (uint16_t rest = AMasks[i]; rest != 0; rest &= static_cast<uint16_t>(rest - 1))
            ++holders[std::countr_zero(rest)];
    }
    for (int i = 0; i < ACount; ++i) {
        const uint16_t subset = AMasks[i];
        const int size = BitCount(subset);
        // A subset needs size cells with this mask, and it removes something
        // only when its values are held beyond those cells: the size cells
        // hold size * size of them. Anything else changes nothing here.
        if (withCount[size] < size) continue;
        int held = 0;
        for (uint16_t rest = subset; rest != 0; rest &= static_cast<uint16_t>(rest - 1))
            held += holders[std::countr_zero(rest)];
        if (held <= size * size) continue;
        int matches = 0;
        bool removes = false;
        for (int k = 0; k < ACount; ++k) {
            if (AMasks[k] == subset)
                ++matches;
            else if (AMasks[k] & subset)
                removes = true;
        }
        if (matches == size && removes) return i;
    }
    return -1;
}

namespace {

void ApplyNakedSubsetIn(TSUCell* const* ACells, int ACount, TPointArray& APoints) {
    APoints.clear();
    TUnitScratch<uint16_t> masks(ACount);
    for (int i = 0; i < ACount; ++i)
        masks[i] = ACells[i]->GetPossible();
    const int first = FindNakedSubset(&masks[0], ACount);
    if (first < 0) return;
    const uint16_t subset = masks[first];
    AddCellPoint(APoints, ACells[first]);
    for (int k = 0; k < ACount; ++k)
        if (k != first && masks[k] == subset) AddCellPoint(APoints, ACells[k]);
    for (int k = 0; k < ACount; ++k) {
        if (masks[k] == subset || (masks[k] & subset) == 0) continue;
        ACells[k]->SetPossible(static_cast<uint16_t>(masks[k] & ~subset)); // raises on an emptied cell
    }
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
