// Naked subsets: as many cells with one identical mask as that mask has values.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "BitTricks.h"
#include "MarkedTechniques.h"
#include "MaskTechniques.h"
#include "SolverScratch.h"
#include "UnitCells.h"
#include "UnitOrder.h"
#include "model/Bits.h"
#include "model/Table.h"

namespace {

// FindNakedSubset for units of fewer than 2^APlanes cells.
template <int APlanes> int FindNakedSubsetIn(const uint16_t* AMasks, int ACount) {
    // How many cells hold each value (in bit planes) and how many cells have
    // each number of candidates: counted without a loop over a mask's bits,
    // whose end a branch would mispredict.
    std::array<uint16_t, APlanes> holders{};
    std::array<int, 17> withCount{};
    for (int i = 0; i < ACount; ++i) {
        ++withCount[BitCount(AMasks[i])];
        CountInBitPlanes<APlanes>(holders.data(), AMasks[i], true);
    }
    // The cells that pass the tests are gathered as bits, 64 cells at a
    // time, before any is looked at: which cells pass is a coin toss, and
    // in most units none does.
    for (int base = 0; base < ACount; base += 64) {
        uint64_t passing = 0;
        for (int i = base; i < std::min(ACount, base + 64); ++i) {
            const uint16_t subset = AMasks[i];
            const int size = BitCount(subset);
            int64_t held = 0;
            for (int p = 0; p < APlanes; ++p)
                held += int64_t{BitCount(static_cast<uint16_t>(holders[p] & subset))} << p;
            // A subset needs size cells with this mask, and it removes
            // something exactly when its values are held beyond those cells:
            // the size cells hold size * size of them.
            const bool passes = (withCount[size] >= size) & (held > size * size);
            passing |= uint64_t{passes} << (i - base);
        }
        for (; passing != 0; passing &= passing - 1) {
            const int i = base + std::countr_zero(passing);
            const uint16_t subset = AMasks[i];
            int matches = 0;
            for (int k = 0; k < ACount; ++k)
                matches += AMasks[k] == subset;
            if (matches == BitCount(subset)) return i;
        }
    }
    return -1;
}

} // namespace

int FindNakedSubset(const uint16_t* AMasks, int ACount) {
    // Four count planes for the units of grids up to 15 x 15, five for
    // 16 x 16; a group of cells can be larger.
    if (ACount < 16) return FindNakedSubsetIn<4>(AMasks, ACount);
    return ACount < 32 ? FindNakedSubsetIn<5>(AMasks, ACount) : FindNakedSubsetIn<32>(AMasks, ACount);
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
