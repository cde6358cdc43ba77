#include "solver/CandidatePropagation.h"

#include "model/Bits.h"
#include "model/OncePerGeometry.h"
#include "solver/BitTricks.h"

TCandidatePropagation::TLayout::TLayout(int AColCount, int AInsideTableWidth)
    : Units(static_cast<size_t>(3 * AColCount)), UnitsOfCell(static_cast<size_t>(AColCount * AColCount)),
      UnitBitsOfCell(static_cast<size_t>(AColCount * AColCount)) {
    const int n = AColCount, width = AInsideTableWidth, height = n / width;
    const int squaresAcross = n / width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int cell = y * n + x;
            const int square = (y / height) * squaresAcross + x / width;
            Units[square][(x % width) + (y % height) * width] = static_cast<uint8_t>(cell);
            Units[n + y][x] = static_cast<uint8_t>(cell);
            Units[2 * n + x][y] = static_cast<uint8_t>(cell);
            UnitsOfCell[cell] = {static_cast<uint8_t>(n + y), static_cast<uint8_t>(2 * n + x),
                                 static_cast<uint8_t>(square)};
            for (const int unit : UnitsOfCell[cell])
                UnitBitsOfCell[cell] |= uint64_t{1} << unit;
        }
}

TCandidatePropagation::TCandidatePropagation(int AColCount, int AInsideTableWidth)
    : FN(AColCount), FWidth(AInsideTableWidth), FHeight(AColCount / AInsideTableWidth),
      FAll(AllValuesMask(FN)), FLayout(&OncePerGeometry<TLayout>(AColCount, AInsideTableWidth)),
      FPeers(&OncePerGeometry<TGridPeers>(AColCount, AInsideTableWidth)) {}

void TCandidatePropagation::Load(const TSU99Table& AGrid, bool AOpenUnsolved) {
    for (int x = 0; x < FN; ++x) {
        const auto& column = AGrid.FCols[x]->FCells;
        for (int y = 0; y < FN; ++y) {
            const uint16_t mask = column[y]->GetPossible();
            FMasks[y * FN + x] = AOpenUnsolved && SolvedBit(mask) == 0 ? FAll : mask;
        }
    }
    TUnitValues solved;
    const bool once = SolvedInUnits(FMasks.data(), solved);
    EliminateLoadedValues(solved);
    if (!once) FFailed = true;
}

void TCandidatePropagation::LoadAfterChange(const TSU99Table& AGrid, int ACell, uint16_t AWas) {
    FFailed = false;
    FOpen = 0;
    FSolvedIn.fill(0);
    for (int x = 0; x < FN; ++x) {
        const auto& column = AGrid.FCols[x]->FCells;
        for (int y = 0; y < FN; ++y) {
            const int cell = y * FN + x;
            const uint16_t mask = column[y]->GetPossible();
            FMasks[cell] = mask;
            // Without a branch on whether the cell is solved, as in SolvedInUnits.
            const auto value = static_cast<uint16_t>(SolvedBit(mask) & MaskIf(cell != ACell));
            const auto& units = FLayout->UnitsOfCell[cell];
            FSolvedIn[units[0]] |= value;
            FSolvedIn[units[1]] |= value;
            FSolvedIn[units[2]] |= value;
            FOpen += static_cast<int>(!IsSingleBit(mask));
        }
    }
    FQueue[0] = static_cast<uint8_t>(ACell);
    FQueued = 1;
    const uint64_t units = FLayout->UnitBitsOfCell[ACell];
    FChangedUnits = units;
    FLinesToLookAt = units;
    FNoHiddenSingle = ~units;
    FChangedValues = static_cast<uint16_t>(AWas & ~FMasks[ACell]);
}

void TCandidatePropagation::LoadGivens(const uint16_t* AGivens, const TUnitValues& ASolved) {
    for (int cell = 0; cell < FN * FN; ++cell)
        FMasks[cell] = AGivens[cell] != 0 ? AGivens[cell] : FAll;
    EliminateLoadedValues(ASolved);
}

void TCandidatePropagation::EliminateLoadedValues(const TUnitValues& ASolved) {
    FQueued = 0;
    FOpen = 0;
    FFailed = false;
    FNoHiddenSingle = 0;
    // A new grid: every unit counts as changed.
    FChangedUnits = (uint64_t{1} << (3 * FN)) - 1;
    FChangedValues = FAll;
    FLinesToLookAt = ~uint64_t{0};
    FSolvedIn = ASolved;
    // Solved values leave their units in one sweep over the cells, which is
    // cheaper than cell by cell; cells solved by that are queued as usual.
    for (int cell = 0; cell < FN * FN; ++cell) {
        if (IsSingleBit(FMasks[cell])) continue;
        const auto& units = FLayout->UnitsOfCell[cell];
        const auto now = static_cast<uint16_t>(FMasks[cell] &
                                               ~(ASolved[units[0]] | ASolved[units[1]] | ASolved[units[2]]));
        FMasks[cell] = now;
        if (IsSingleBit(now)) {
            FQueue[FQueued++] = static_cast<uint8_t>(cell);
            continue;
        }
        if (now == 0) FFailed = true;
        ++FOpen;
    }
}

bool TCandidatePropagation::SolvedInUnits(const uint16_t* AMasks, TUnitValues& ASolved) const {
    ASolved.fill(0);
    uint16_t twice = 0;
    for (int cell = 0; cell < FN * FN; ++cell) {
        // Without a branch on whether the cell is solved: a puzzle's givens
        // and open cells come in no order a processor could guess.
        const uint16_t value = SolvedBit(AMasks[cell]);
        const auto& units = FLayout->UnitsOfCell[cell];
        twice |= static_cast<uint16_t>((ASolved[units[0]] | ASolved[units[1]] | ASolved[units[2]]) & value);
        ASolved[units[0]] |= value;
        ASolved[units[1]] |= value;
        ASolved[units[2]] |= value;
    }
    return twice == 0;
}

void TCandidatePropagation::Store(TSU99Table& AGrid) const {
    for (int y = 0; y < FN; ++y)
        for (int x = 0; x < FN; ++x) {
            TSUCell* cell = AGrid.GetCell(x, y);
            if (cell->GetPossible() != FMasks[y * FN + x]) cell->SetPossible(FMasks[y * FN + x]);
        }
}

bool TCandidatePropagation::EveryUnitHoldsEveryValue() const {
    for (const TUnit& unit : FLayout->Units) {
        uint16_t held = 0;
        for (int i = 0; i < FN; ++i)
            held |= FMasks[unit[i]];
        if (held != FAll) return false;
    }
    return true;
}

bool TCandidatePropagation::Remove(int ACell, uint16_t ABits) {
    const uint16_t was = FMasks[ACell];
    const uint16_t now = static_cast<uint16_t>(was & ~ABits);
    if (now == was) return false;
    FMasks[ACell] = now;
    FChangedValues |= static_cast<uint16_t>(was & ABits);
    FChangedUnits |= FLayout->UnitBitsOfCell[ACell];
    FLinesToLookAt |= FLayout->UnitBitsOfCell[ACell];
    FNoHiddenSingle &= ~FLayout->UnitBitsOfCell[ACell];
    if (now == 0) {
        FFailed = true;
    } else if (IsSingleBit(now)) {
        FQueue[FQueued++] = static_cast<uint8_t>(ACell);
        --FOpen;
    }
    return true;
}

uint64_t TCandidatePropagation::TakeChangedUnits() {
    const uint64_t changed = FChangedUnits;
    FChangedUnits = 0;
    return changed;
}

void TCandidatePropagation::Propagate() {
    PropagateUntilSolved(-1);
}

bool TCandidatePropagation::PropagateUntilSolved(int ACell) {
    // Pointing and claiming, the dearest, run only once the others rest.
    while (!FFailed) {
        // Placed by the last round, or by eliminating what it queued.
        if (ACell >= 0 && IsSingleBit(FMasks[ACell])) return true;
        EliminateQueued();
        if (ACell >= 0 && !FFailed && IsSingleBit(FMasks[ACell])) return true;
        if (FFailed || PlaceHiddenSingles()) continue;
        const bool rows = PointAndClaim<true>();
        const bool columns = PointAndClaim<false>();
        if (!rows && !columns) return false;
    }
    return false;
}

void TCandidatePropagation::EliminateQueued() {
    // A cell is queued once, when it comes down to one value.
    while (FQueued > 0 && !FFailed) {
        const int cell = FQueue[--FQueued];
        const uint16_t value = FMasks[cell];
        for (const int unit : FLayout->UnitsOfCell[cell])
            FSolvedIn[unit] |= value;
        const auto& peers = FPeers->OfCell[cell];
        for (int i = 0; i < FPeers->Count; ++i)
            if (FMasks[peers[i]] & value) Remove(peers[i], value);
    }
}

bool TCandidatePropagation::PlaceHiddenSingles() {
    bool placed = false;
    for (int u = 0; u < 3 * FN; ++u) {
        if ((FNoHiddenSingle >> u) & 1) continue;
        const TUnit& unit = FLayout->Units[u];
        uint16_t any = 0, shared = 0;
        for (int i = 0; i < FN; ++i) {
            const uint16_t mask = FMasks[unit[i]];
            shared |= any & mask;
            any |= mask;
        }
        // A value held once by a solved cell is placed already. Cells solved
        // earlier in this pass are not in FSolvedIn yet; the loop below
        // passes them by.
        const uint16_t single = static_cast<uint16_t>(any & ~shared & ~FSolvedIn[u]);
        // Placing a single changes the unit, which clears the mark again.
        FNoHiddenSingle |= uint64_t{1} << u;
        if (single == 0) continue;
        for (int i = 0; i < FN; ++i) {
            const int cell = unit[i];
            const uint16_t own = static_cast<uint16_t>(FMasks[cell] & single);
            if (own == 0 || IsSingleBit(FMasks[cell])) continue;
            // Two values that only this cell can take: the unit cannot be filled.
            if (!IsSingleBit(own)) {
                FFailed = true;
                return false;
            }
            Remove(cell, static_cast<uint16_t>(FMasks[cell] & ~own));
            placed = true;
        }
    }
    return placed;
}

template <bool ARows> bool TCandidatePropagation::PointAndClaim() {
    // Grid line L of the kind, position i along it.
    const auto at = [this](int L, int i) { return ARows ? L * FN + i : i * FN + L; };
    // A square spans `lines` lines of the kind and `length` positions along them.
    const int lines = ARows ? FHeight : FWidth;
    const int length = ARows ? FWidth : FHeight;
    const int segments = FN / length;
    uint16_t held[16][16];
    bool changed = false;
    // Removes AMask from the cells of line L within segment s.
    const auto removeFrom = [&](int L, int s, uint16_t AMask) {
        if ((held[L][s] & AMask) == 0) return;
        for (int i = s * length; i < (s + 1) * length; ++i)
            changed |= Remove(at(L, i), AMask);
    };
    const int firstUnit = ARows ? FN : 2 * FN;
    for (int band = 0; band < FN; band += lines) {
        // Everything here reads and changes only the band's own lines: a
        // band none of whose lines changed since it was last looked at has
        // nothing new. Its marks go first, so its own removals set them again.
        const uint64_t bandUnits = ((uint64_t{1} << lines) - 1) << (firstUnit + band);
        if ((FLinesToLookAt & bandUnits) == 0) continue;
        FLinesToLookAt &= ~bandUnits;
        // What each line holds within each square it crosses, worked out once.
        // Removals in the band make these too large, never too small, and the
        // next look sees them exact. Claiming from a stale mask only removes
        // less. Pointing from one stays sound while the square still holds
        // the value: the other lines then really lack it, so this line
        // really holds it. Stale pointing fires only on a value the square
        // holds nowhere any more, a grid contradictory already, which both
        // callers reject: the fill's end test sees a unit short of a value,
        // the removal test a cell that lost the solution's value.
        for (int L = band; L < band + lines; ++L)
            for (int s = 0; s < segments; ++s) {
                uint16_t mask = 0;
                for (int i = s * length; i < (s + 1) * length; ++i)
                    mask |= FMasks[at(L, i)];
                held[L][s] = mask;
            }
        // Which values each square holds on one of its lines only, and each
        // line within one square only, worked out once from the same masks:
        // a value held once is outside every other part exactly when this
        // part does not hold it.
        uint16_t onceInSquare[16], inSquare[16], onceOnLine[16], onLine[16];
        for (int s = 0; s < segments; ++s) {
            uint16_t any = 0, twice = 0;
            for (int L = band; L < band + lines; ++L) {
                twice |= any & held[L][s];
                any |= held[L][s];
            }
            inSquare[s] = any;
            onceInSquare[s] = static_cast<uint16_t>(any & ~twice);
        }
        for (int L = band; L < band + lines; ++L) {
            uint16_t any = 0, twice = 0;
            for (int s = 0; s < segments; ++s) {
                twice |= any & held[L][s];
                any |= held[L][s];
            }
            onLine[L] = any;
            onceOnLine[L] = static_cast<uint16_t>(any & ~twice);
        }
        for (int s = 0; s < segments; ++s)
            for (int L = band; L < band + lines; ++L) {
                // What line L holds in the other squares it crosses, and the
                // square on its other lines: a removal from them that finds
                // nothing there is skipped as a whole.
                const auto outside = static_cast<uint16_t>(onLine[L] & ~(held[L][s] & onceOnLine[L]));
                const auto otherLines = static_cast<uint16_t>(inSquare[s] & ~(held[L][s] & onceInSquare[s]));
                // Pointing: values the square holds on this line only leave the rest of the line.
                const auto pointing = static_cast<uint16_t>(held[L][s] & onceInSquare[s]);
                if (pointing & outside)
                    for (int t = 0; t < segments; ++t)
                        if (t != s) removeFrom(L, t, pointing);
                // Claiming: values the line holds within the square only leave the rest of the square.
                const auto claiming = static_cast<uint16_t>(FAll & ~outside);
                if (claiming & otherLines)
                    for (int l = band; l < band + lines; ++l)
                        if (l != L) removeFrom(l, s, claiming);
            }
    }
    return changed;
}
