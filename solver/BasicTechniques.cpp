// Removing the values of solved cells from their units, and hidden singles.
#include <algorithm>
#include <array>
#include <bit>

#include "BitTricks.h"
#include "EliminationRound.h"
#include "MarkedTechniques.h"
#include "SolverScratch.h"
#include "UnitCells.h"
#include "model/Bits.h"
#include "model/Table.h"

namespace {

// The elimination's one rule: a solved cell's value goes from the other
// cells of its units.
inline uint16_t WithoutValues(uint16_t AMask, uint16_t AValues) {
    return static_cast<uint16_t>(AMask & ~AValues);
}

// AAny: values held by at least one of the cells; AShared: by two or more.
void CountValues(TSUCell* const* ACells, int ACount, uint16_t& AAny, uint16_t& AShared) {
    AAny = 0;
    AShared = 0;
    for (int i = 0; i < ACount; ++i) {
        const uint16_t mask = ACells[i]->GetPossible();
        AShared |= AAny & mask;
        AAny |= mask;
    }
}

// A solved cell whose value another cell of the unit holds (AShared). Both
// tests at once: it is read as a bit per cell, and a branch on the first
// test would be one for every cell.
bool IsReady(uint16_t AMask, uint16_t AShared) {
    return ((AMask & (AMask - 1)) == 0) & ((AMask & AShared) != 0);
}

// The first cell of AReady (64 to a word) from AFrom on, or -1.
int FirstReady(const TUnitScratch<uint64_t>& AReady, int AWords, int AFrom) {
    for (int w = AFrom >> 6; w < AWords; ++w) {
        const uint64_t word = w == AFrom >> 6 ? AReady[w] & (~uint64_t{0} << (AFrom & 63)) : AReady[w];
        if (word != 0) return w * 64 + std::countr_zero(word);
    }
    return -1;
}

// False, at once, when it emptied a cell. AWords: words of ready cells, 0
// when worked out from ACount; every unit of a grid takes one.
template <int AWords> bool EliminateSolvedValuesInWords(TSUCell* const* ACells, int ACount, TPointArray& APoints) {
    APoints.clear();
    // A solved cell removes something exactly when its value is shared with
    // another cell: it is ready. Tracking the shared values keeps the passes
    // linear: once a solved cell has acted, its value is held by it alone.
    TUnitScratch<uint16_t> masks(ACount);
    uint16_t any = 0, shared = 0;
    for (int i = 0; i < ACount; ++i) {
        masks[i] = ACells[i]->GetPossible();
        shared |= any & masks[i];
        any |= masks[i];
    }
    if (shared == 0) return true;
    // Cells as bits, 64 to a word (one word for any unit of a grid), so
    // that finding the next ready cell or the cells holding a value takes
    // no branch per cell.
    const int words = AWords > 0 ? AWords : (ACount + 63) / 64;
    TUnitScratch<uint64_t> ready(words);
    // Each word gathered in a local: or-ing into the scratch word would
    // chain every cell's store to the next one's load.
    for (int w = 0; w < words; ++w) {
        uint64_t word = 0;
        for (int j = w * 64; j < std::min(ACount, w * 64 + 64); ++j)
            word |= uint64_t{IsReady(masks[j], shared)} << (j & 63);
        ready[w] = word;
    }
    // Ready cells act in index order, pass after pass: one solved ahead of
    // the cell acting acts in the same pass, one solved behind it in the
    // next. A ready cell stays ready until it acts: another cell taking its
    // value out of the shared ones would have emptied it.
    for (int from = 0;;) {
        int i = FirstReady(ready, words, from);
        if (i < 0) i = FirstReady(ready, words, 0);
        if (i < 0) break;
        const uint16_t value = masks[i];
        for (int w = 0; w < words; ++w) {
            uint64_t holders = 0;
            for (int j = w * 64; j < std::min(ACount, w * 64 + 64); ++j)
                holders |= uint64_t{(masks[j] & value) != 0} << (j & 63);
            if (w == i >> 6) holders &= ~(uint64_t{1} << (i & 63));
            for (; holders != 0; holders &= holders - 1) {
                const int j = w * 64 + std::countr_zero(holders);
                const uint16_t reduced = WithoutValues(masks[j], value);
                if (!ACells[j]->TrySetPossible(reduced)) return false;
                masks[j] = reduced;
                ready[w] |= uint64_t{IsReady(reduced, shared)} << (j & 63);
            }
        }
        shared &= static_cast<uint16_t>(~value);
        ready[i >> 6] &= ~(uint64_t{1} << (i & 63));
        AddCellPoint(APoints, ACells[i]);
        from = i + 1;
    }
    return true;
}

bool EliminateSolvedValuesIn(TSUCell* const* ACells, int ACount, TPointArray& APoints) {
    return ACount <= 64 ? EliminateSolvedValuesInWords<1>(ACells, ACount, APoints)
                        : EliminateSolvedValuesInWords<0>(ACells, ACount, APoints);
}

void ApplyHiddenSingleIn(TSUCell* const* ACells, int ACount, TPointArray& APoints) {
    APoints.clear();
    // A value held by exactly one cell of the unit is what is left of that
    // cell's candidates once every other cell's are taken away.
    uint16_t any, shared;
    CountValues(ACells, ACount, any, shared);
    const uint16_t single = static_cast<uint16_t>(any & ~shared);
    if (single == 0) return;
    for (int i = 0; i < ACount; ++i) {
        const uint16_t mask = ACells[i]->GetPossible();
        if (BitCount(mask) <= 1) continue;
        const uint16_t own = static_cast<uint16_t>(mask & single);
        if (BitCount(own) != 1) continue;
        ACells[i]->SetPossible(own);
        AddCellPoint(APoints, ACells[i]);
        return;
    }
}

} // namespace

void TSUEntity::EliminateSolvedValues(TPointArray& APoints) {
    const TUnitCells cells(*this);
    if (!EliminateSolvedValuesIn(cells.Data(), cells.Count(), APoints)) RaiseNoPossibleValue();
}

void TSUEntity::ApplyHiddenSingle(TPointArray& APoints) {
    const TUnitCells cells(*this);
    ApplyHiddenSingleIn(cells.Data(), cells.Count(), APoints);
}

// Rows, columns and squares keep their cells in FCells, in GetCell order; the
// table-level scans read them there instead of through GetCell.
template <typename TUnitList>
bool EliminateInUnits(TSU99Table& ATable, const TUnitList& AUnits, TStepCode ACode, uint16_t AExamine,
                      bool* AEmptied) {
    TPointArray& unitPoints = SolverScratch(ATable).UnitPoints;
    ReserveStepPoints(unitPoints, ATable.FCurrentState.Points, ATable.ColCount());
    ATable.BeginStep(ACode);
    for (int u = 0; u < static_cast<int>(AUnits.size()); ++u) {
        if (((AExamine >> u) & 1) == 0) continue;
        const auto& cells = AUnits[u]->FCells;
        if (!EliminateSolvedValuesIn(cells.data(), static_cast<int>(cells.size()), unitPoints)) {
            if (AEmptied == nullptr) TSUAbstractEntity::RaiseNoPossibleValue();
            *AEmptied = true;
            return false;
        }
        if (ATable.AddStepPoints(unitPoints)) {
            ATable.EndStep(ATable.FCurrentState);
            return false;
        }
    }
    return true;
}

template bool EliminateInUnits(TSU99Table&, const TUnitArray<TSU9Row>&, TStepCode, uint16_t, bool*);
template bool EliminateInUnits(TSU99Table&, const TUnitArray<TSU9Col>&, TStepCode, uint16_t, bool*);
template bool EliminateInUnits(TSU99Table&, const TUnitArray<TSU33Table>&, TStepCode, uint16_t, bool*);

bool TSU99Table::EliminateInRows() {
    return EliminateInUnits(*this, FRows, TStepCode::EliminateInRow, 0xFFFF, nullptr);
}
bool TSU99Table::EliminateInCols() {
    return EliminateInUnits(*this, FCols, TStepCode::EliminateInCol, 0xFFFF, nullptr);
}
bool TSU99Table::EliminateInSquares() {
    return EliminateInUnits(*this, FSquares, TStepCode::EliminateInSquare, 0xFFFF, nullptr);
}

bool TSU99Table::SolveHiddenSingles() {
    return SolveHiddenSinglesMarked(*this, nullptr);
}

bool SolveHiddenSinglesMarked(TSU99Table& ATable, TUnitMarks* AMarks) {
    TPointArray& unitPoints = SolverScratch(ATable).UnitPoints;
    // Unit AIndex of kind AKind (TUnitKind). With marks, a
    // unit is looked at only when it changed since it last held nothing and
    // some unsolved cell holds a value no other cell of the unit holds.
    const auto tryUnit = [&ATable, &unitPoints, AMarks](const TSUCells& AUnit, int AKind, int AIndex) {
        if (AMarks != nullptr) {
            const int slot = UnitSlot(AKind, AIndex);
            const uint16_t once = static_cast<uint16_t>(AMarks->Held[slot] & ~AMarks->Shared[slot]);
            if (((AMarks->HiddenSingle[AKind] >> AIndex) & 1) == 0 || (once & ~AMarks->Solved[slot]) == 0)
                return false;
        }
        ApplyHiddenSingleIn(AUnit.FCells.data(), static_cast<int>(AUnit.FCells.size()), unitPoints);
        if (ATable.AddStepPoints(unitPoints)) {
            ATable.EndStep(ATable.FCurrentState);
            return true;
        }
        if (AMarks != nullptr) AMarks->HiddenSingle[AKind] &= static_cast<uint16_t>(~(1u << AIndex));
        return false;
    };
    ReserveStepPoints(unitPoints, ATable.FCurrentState.Points, ATable.ColCount());
    // Squares column by column here, unlike the elimination scan.
    ATable.BeginStep(TStepCode::HiddenSingleInSquare);
    for (int sx = 0; sx < ATable.SquareColCount(); ++sx)
        for (int sy = 0; sy < ATable.SquareRowCount(); ++sy)
            if (tryUnit(*ATable.GetSquare(sx, sy), SquareUnit, sx + sy * ATable.SquareColCount()))
                return false;
    ATable.BeginStep(TStepCode::HiddenSingleInCol);
    for (int x = 0; x < ATable.ColCount(); ++x)
        if (tryUnit(*ATable.FCols[x], ColUnit, x)) return false;
    ATable.BeginStep(TStepCode::HiddenSingleInRow);
    for (int y = 0; y < ATable.RowCount(); ++y)
        if (tryUnit(*ATable.FRows[y], RowUnit, y)) return false;
    return true;
}

TPossibleBinMasks EliminationRound(const TSU99Table& ATable, const TPointArray* AActing) {
    const int n = ATable.ColCount();
    TPossibleBinMasks masks(n);
    std::array<bool, 256> acting{};
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            masks[x][y] = ATable.GetCell(x, y)->GetPossible();
            acting[x * n + y] = AActing == nullptr && BitCount(masks[x][y]) == 1;
        }
    if (AActing != nullptr)
        for (const TPoint& p : *AActing)
            if (p.X >= 0 && p.X < n && p.Y >= 0 && p.Y < n && BitCount(masks[p.X][p.Y]) == 1)
                acting[p.X * n + p.Y] = true;
    // Per unit, the values of its acting cells (AAny) and those held by two
    // of them (AShared): an acting cell is spared its own value unless
    // another acting cell of the unit holds it too.
    struct TUnitValues {
        uint16_t Any = 0, Shared = 0;
        void Add(uint16_t AValue) {
            Shared |= Any & AValue;
            Any |= AValue;
        }
        uint16_t From(uint16_t AOwn) const { return static_cast<uint16_t>((Any & ~AOwn) | (Shared & AOwn)); }
    };
    std::array<TUnitValues, 16> rows{}, cols{}, squares{};
    const auto squareOf = [&ATable](int AX, int AY) {
        int sx, sy, cx, cy;
        ATable.CellToSquare(AX, AY, sx, sy, cx, cy);
        return sx + sy * ATable.SquareColCount();
    };
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (acting[x * n + y]) {
                rows[y].Add(masks[x][y]);
                cols[x].Add(masks[x][y]);
                squares[squareOf(x, y)].Add(masks[x][y]);
            }
    TPossibleBinMasks result = masks;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const uint16_t own = acting[x * n + y] ? masks[x][y] : uint16_t{0};
            const uint16_t gone = rows[y].From(own) | cols[x].From(own) | squares[squareOf(x, y)].From(own);
            const uint16_t reduced = WithoutValues(masks[x][y], gone);
            if (reduced != 0) result[x][y] = reduced;
        }
    return result;
}
