// Hidden subsets: d+1 cells of a unit that all hold the same d+1 values,
// which no other cell of the unit holds.
//
// The search is a depth-first walk that merges cells one at a time: a pair
// first, then any further cell of the unit in unit order. Done literally it
// tries every ordering of the same cells and is exponential on units with
// many candidates. It gets cheap, with the same first hit, from one fact: the
// values a merged set X reports are exactly those whose cells in the unit are
// X. So a hit is always the cell set of some value that has as many such
// values as the hit needs (a target), and a walk that cannot grow into a
// target is cut off at once. The walk then runs straight into a hit unless a
// merged set reports too many values (only a contradictory unit does that);
// a dead end needs two such sets above it, each taking three values or more
// for itself, so the 16 values leave room for a handful of short dead ends.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "BitTricks.h"
#include "MarkedTechniques.h"
#include "MaskTechniques.h"
#include "UnitCells.h"
#include "UnitOrder.h"
#include "model/Bits.h"
#include "model/Exceptions.h"
#include "model/Table.h"

namespace {

using TCellSet = uint64_t;

constexpr int kMaxCells = 64;

class THiddenSubsetSearch {
public:
    THiddenSubsetSearch(const uint16_t* AMasks, int ACount, int ADepth)
        : FMasks(AMasks), FCount(ACount), FOffset(ADepth - 1) {
        uint16_t held = 0, empty = 0;
        for (int i = 0; i < FCount; ++i) {
            held |= FMasks[i];
            empty |= static_cast<uint16_t>(FMasks[i] == 0);
        }
        FHasEmptyCell = empty != 0;
        const int valueEnd = std::bit_width(held);
        // Each list is written before it is read: no need to clear it first.
        std::array<TCellSet, 16> cellsOf;
        std::array<uint16_t, 16> same;
        CellSetsOfValues(cellsOf, same, valueEnd);
        // Most units, most of the time, have no hit, and a hit needs two
        // values of the same two cells or more.
        bool shared = false;
        for (int v = 0; v < valueEnd; ++v) {
            const bool twoCells = (cellsOf[v] & (cellsOf[v] - 1)) != 0;
            const bool twoValues = (same[v] & (same[v] - 1)) != 0;
            shared |= twoCells & twoValues;
        }
        if (!shared) return;
        // A merged set X reports the values whose cell set is X; it is a hit when
        // it reports as many values as its size plus the depth offset. Values
        // no cell holds have no cells and count for nothing.
        for (int v = 0; v < valueEnd; ++v) {
            const TCellSet cells = cellsOf[v];
            // Each cell set once: the first value holding it counts the rest.
            const bool counted = (same[v] & ((1u << v) - 1)) != 0;
            if (CountBits64(cells) >= 2 && !counted && BitCount(same[v]) == CountBits64(cells) + FOffset)
                FTargets[FTargetCount++] = cells;
        }
    }

    uint16_t Run(int ADepth) {
        // Nothing to find and nothing to raise: most units, most of the time.
        if (FTargetCount == 0 && !FHasEmptyCell) return 0;
        if (ADepth == 1) {
            for (int i = 0; i + 1 < FCount; ++i) {
                const uint16_t mi = FMasks[i];
                if (BitCount(mi) <= 1) continue;
                for (int j = i + 1; j < FCount; ++j) {
                    const uint16_t mij = static_cast<uint16_t>(FMasks[j] & mi);
                    if (BitCount(mij) <= 1) continue;
                    if (const uint16_t hit = Visit(Bit(i) | Bit(j), mij)) return hit;
                }
            }
            return 0;
        }
        // Deeper entry: cell 0 stands for cells merged before.
        if (FCount < 2 || BitCount(FMasks[0]) <= ADepth) return 0;
        for (int j = 1; j < FCount; ++j) {
            const uint16_t m0j = static_cast<uint16_t>(FMasks[j] & FMasks[0]);
            if (BitCount(m0j) <= ADepth) continue;
            if (const uint16_t hit = Visit(Bit(0) | Bit(j), m0j)) return hit;
        }
        return 0;
    }

private:
    static TCellSet Bit(int AIndex) { return TCellSet{1} << AIndex; }

    // The cells holding each value below AValueEnd (ACellsOf), and for each
    // the values held by the very same cells, itself included (ASame). A
    // grid's unit (16 cells at most) has its masks transposed and its sets
    // compared eight at a time, without a branch on them; a larger group is
    // read mask by mask and compared set by set.
    void CellSetsOfValues(std::array<TCellSet, 16>& ACellsOf, std::array<uint16_t, 16>& ASame,
                          int AValueEnd) const {
        if (FCount <= 16) {
            std::array<uint16_t, 16> rows{};
            for (int i = 0; i < FCount; ++i)
                rows[static_cast<size_t>(i)] = FMasks[i];
            TransposeBits16(rows); // row v: the cells that hold value v
            for (int v = 0; v < AValueEnd; ++v)
                ACellsOf[static_cast<size_t>(v)] = rows[static_cast<size_t>(v)];
            SameRows(rows, ASame, AValueEnd);
            return;
        }
        ACellsOf.fill(0);
        for (int i = 0; i < FCount; ++i)
            for (uint16_t m = FMasks[i]; m != 0; m &= static_cast<uint16_t>(m - 1))
                ACellsOf[static_cast<size_t>(std::countr_zero(m))] |= TCellSet{1} << i;
        for (int v = 0; v < AValueEnd; ++v) {
            uint16_t same = 0;
            for (int w = 0; w < AValueEnd; ++w)
                same |= static_cast<uint16_t>(
                    uint32_t{ACellsOf[static_cast<size_t>(w)] == ACellsOf[static_cast<size_t>(v)]} << w);
            ASame[static_cast<size_t>(v)] = same;
        }
    }

    // For each row below AValueEnd, the rows equal to it as a mask: one
    // comparison of eight rows at once, twice per row.
    static void SameRows(const std::array<uint16_t, 16>& ARows, std::array<uint16_t, 16>& ASame,
                         int AValueEnd) {
        using TLanes = uint16_t __attribute__((vector_size(16)));
        TLanes low, high;
        std::memcpy(&low, ARows.data(), sizeof(low));
        std::memcpy(&high, ARows.data() + 8, sizeof(high));
        const TLanes lowBits = {1, 2, 4, 8, 16, 32, 64, 128};
        const TLanes highBits = lowBits << 8;
        for (int v = 0; v < AValueEnd; ++v) {
            const TLanes row = TLanes{} + ARows[static_cast<size_t>(v)];
            const TLanes equal = (reinterpret_cast<TLanes>(low == row) & lowBits) |
                                 (reinterpret_cast<TLanes>(high == row) & highBits);
            uint64_t words[2];
            std::memcpy(words, &equal, sizeof(words));
            uint64_t any = words[0] | words[1];
            any |= any >> 32;
            any |= any >> 16;
            ASame[static_cast<size_t>(v)] = static_cast<uint16_t>(any);
        }
    }

    // Merging cells X whose common values are AMask.
    uint16_t Visit(TCellSet X, uint16_t AMask) {
        // Every merge copies the other cells into a scratch unit first, and a
        // cell without candidates cannot be stored there.
        if (FHasEmptyCell) throw TSUAbstractEntity::NoPossibleValueError();
        if (!CanGrowIntoTarget(X)) return 0;
        uint16_t rest = 0;
        for (int k = 0; k < FCount; ++k)
            if (!(X & Bit(k))) rest |= FMasks[k];
        const uint16_t exclusive = static_cast<uint16_t>(AMask & ~rest);
        const int size = CountBits64(X) + FOffset;
        const int found = BitCount(exclusive);
        if (found == size) return exclusive;
        if (found > size) return 0;
        return Extend(X, AMask, size);
    }

    uint16_t Extend(TCellSet X, uint16_t AMask, int ADepth) {
        if (BitCount(AMask) <= ADepth) return 0;
        for (int k = 0; k < FCount; ++k) {
            if (X & Bit(k)) continue;
            const uint16_t merged = static_cast<uint16_t>(FMasks[k] & AMask);
            if (BitCount(merged) <= ADepth) continue;
            if (const uint16_t hit = Visit(X | Bit(k), merged)) return hit;
        }
        return 0;
    }

    bool CanGrowIntoTarget(TCellSet X) const {
        for (int t = 0; t < FTargetCount; ++t)
            if ((X & ~FTargets[t]) == 0) return true;
        return false;
    }

    const uint16_t* FMasks;
    int FCount;
    int FOffset;
    bool FHasEmptyCell = false;
    std::array<TCellSet, 16> FTargets; // the first FTargetCount
    int FTargetCount = 0;
};

} // namespace

uint16_t FindHiddenSubsetMask(const uint16_t* AMasks, int ACount, int ADepth) {
    return THiddenSubsetSearch(AMasks, ACount, ADepth).Run(ADepth);
}

uint16_t ApplyHiddenSubsetMasks(uint16_t* AMasks, int ACount) {
    const uint16_t result = FindHiddenSubsetMask(AMasks, ACount, 1);
    if (result == 0) return 0;
    // Cut every cell of the subset down to its values; a subset already cut
    // down counts as nothing found.
    bool changed = false;
    for (int i = 0; i < ACount; ++i) {
        if (AMasks[i] == result || (AMasks[i] & result) != result) continue;
        AMasks[i] = result;
        changed = true;
    }
    return changed ? result : 0;
}

namespace {

// FindHiddenSubset(1) of a unit whose cells are ACells: the hit, with every
// cell of it cut down to its values, or 0.
uint16_t ApplyHiddenSubsetIn(TSUCell* const* ACells, int ACount) {
    TUnitScratch<uint16_t> masks(ACount);
    for (int i = 0; i < ACount; ++i)
        masks[i] = ACells[i]->GetPossible();
    const uint16_t result = ApplyHiddenSubsetMasks(&masks[0], ACount);
    // Only cut-down cells differ; a cut never empties a cell.
    if (result != 0)
        for (int i = 0; i < ACount; ++i)
            if (masks[i] != ACells[i]->GetPossible()) ACells[i]->SetPossible(masks[i]);
    return result;
}

} // namespace

uint16_t TSUEntity::FindHiddenSubset(int ADepth) {
    if (ADepth < 1) throw Exception("Invalid hidden subset depth (" + std::to_string(ADepth) + ")");
    const TUnitCells cells(*this);
    const int count = cells.Count();
    if (count > kMaxCells)
        throw Exception("Too many cells for a hidden subset search (" + std::to_string(count) + ")");
    if (ADepth == 1) return ApplyHiddenSubsetIn(cells.Data(), count);
    TUnitScratch<uint16_t> masks(count);
    for (int i = 0; i < count; ++i)
        masks[i] = cells.Data()[i]->GetPossible();
    return FindHiddenSubsetMask(&masks[0], count, ADepth);
}

bool TSUEntity::ApplyHiddenSubset() {
    return FindHiddenSubset(1) == 0;
}

bool TSU99Table::SolveHiddenSubsets() {
    return SolveHiddenSubsetsMarked(*this, nullptr);
}

bool SolveHiddenSubsetsMarked(TSU99Table& ATable, TUnitMarks::TKinds* AMarks) {
    // A grid's rows, columns and squares hand over their cells directly:
    // ApplyHiddenSubset of the unit, without its virtual accessors.
    const auto tryUnit = [&ATable, AMarks](const TSUCells& AUnit, int AKind, int AIndex) {
        if (AMarks != nullptr && (((*AMarks)[AKind] >> AIndex) & 1) == 0) return false;
        if (ApplyHiddenSubsetIn(AUnit.FCells.data(), static_cast<int>(AUnit.FCells.size())) != 0) {
            ATable.AddSolveState(TStepCode::HiddenSubset);
            return true;
        }
        if (AMarks != nullptr) (*AMarks)[AKind] &= static_cast<uint16_t>(~(1u << AIndex));
        return false;
    };
    return !AnySquareRowOrColumn(ATable, tryUnit);
}
