// Bookkeeping that lets the driver's passes skip units that provably hold
// nothing for a technique.
#include "UnitMarks.h"

#include "BitTricks.h"
#include "model/Bits.h"

namespace {

// One more (AAdd) or one fewer holder of each value of AMask in unit AUnit.
// APlanes: the planes a count can reach, 4 for units of up to 15 cells.
template <int APlanes> void CountHolders(TUnitMarks& AMarks, int AUnit, uint16_t AMask, bool AAdd) {
    CountInBitPlanes<APlanes>(AMarks.Holders[static_cast<size_t>(AUnit)].data(), AMask, AAdd);
}

constexpr int PlanesFor(int AColCount) {
    return AColCount < 16 ? 4 : 5;
}

// What unit AUnit holds once and twice or more, from its holder counts.
void SummarizeHolders(TUnitMarks& AMarks, int AUnit) {
    const auto& planes = AMarks.Holders[static_cast<size_t>(AUnit)];
    const uint16_t twoOrMore = static_cast<uint16_t>(planes[1] | planes[2] | planes[3] | planes[4]);
    AMarks.Shared[static_cast<size_t>(AUnit)] = twoOrMore;
    AMarks.Held[static_cast<size_t>(AUnit)] = static_cast<uint16_t>(twoOrMore | planes[0]);
}

template <int APlanes> void MarkChange(TUnitMarks& AMarks, int AX, int AY, uint16_t AWas, uint16_t ANow) {
    const uint16_t removed = static_cast<uint16_t>(AWas & ~ANow);
    const bool solved = IsSingleBit(ANow) && !IsSingleBit(AWas);
    const int square = AMarks.SquareOf[AX][AY];
    const int indices[UnitKindCount] = {AY, AX, square}; // by TUnitKind
    for (int kind = 0; kind < UnitKindCount; ++kind) {
        const int unit = UnitSlot(kind, indices[kind]);
        CountHolders<APlanes>(AMarks, unit, removed, false);
        SummarizeHolders(AMarks, unit);
        if (solved) {
            if (AMarks.Solved[unit] & ANow) AMarks.Repeated = true;
            AMarks.Solved[unit] |= ANow;
        }
        const uint16_t bit = static_cast<uint16_t>(1u << indices[kind]);
        if (AMarks.Solved[unit] & AMarks.Shared[unit])
            AMarks.Eliminate[kind] |= bit;
        else
            AMarks.Eliminate[kind] &= static_cast<uint16_t>(~bit);
        AMarks.HiddenSingle[kind] |= bit;
        AMarks.NakedSubset[kind] |= bit;
        AMarks.HiddenSubset[kind] |= bit;
    }
    const uint16_t band = static_cast<uint16_t>(1u << AMarks.BandOfRow[AY]);
    const uint16_t stack = static_cast<uint16_t>(1u << AMarks.StackOfCol[AX]);
    AMarks.Pointing[BandMarks] |= band;
    AMarks.Claiming[BandMarks] |= band;
    AMarks.Pointing[StackMarks] |= stack;
    AMarks.Claiming[StackMarks] |= stack;
    AMarks.XWingValues |= removed;
}

} // namespace

void ResetUnitMarks(const TSU99Table& ATable, TUnitMarks& AMarks) {
    const int n = ATable.ColCount();
    const uint16_t all = AllValuesMask(n);
    AMarks = TUnitMarks{};
    AMarks.HiddenSingle.fill(all);
    AMarks.NakedSubset.fill(all);
    AMarks.HiddenSubset.fill(all);
    AMarks.Pointing.fill(all);
    AMarks.Claiming.fill(all);
    AMarks.XWingValues = all;
    for (int i = 0; i < n; ++i) {
        AMarks.BandOfRow[i] = static_cast<uint8_t>(i / ATable.InsideTableHeight());
        AMarks.StackOfCol[i] = static_cast<uint8_t>(i / ATable.InsideTableWidth());
    }
    for (int x = 0; x < n; ++x) {
        const auto& cells = ATable.FCols[x]->FCells;
        for (int y = 0; y < n; ++y) {
            const int square = AMarks.StackOfCol[x] + AMarks.BandOfRow[y] * ATable.SquareColCount();
            AMarks.SquareOf[x][y] = static_cast<uint8_t>(square);
            const uint16_t mask = cells[y]->GetPossible();
            const uint16_t solved = SolvedBit(mask);
            for (const int unit :
                 {UnitSlot(RowUnit, y), UnitSlot(ColUnit, x), UnitSlot(SquareUnit, square)}) {
                CountHolders<5>(AMarks, unit, mask, true);
                AMarks.Repeated |= (AMarks.Solved[unit] & solved) != 0;
                AMarks.Solved[unit] |= solved;
            }
        }
    }
    // A solved cell removes something exactly when another cell of its unit
    // still holds its value.
    for (int kind = 0; kind < UnitKindCount; ++kind)
        for (int u = 0; u < n; ++u) {
            const int unit = UnitSlot(kind, u);
            SummarizeHolders(AMarks, unit);
            if (AMarks.Solved[unit] & AMarks.Shared[unit])
                AMarks.Eliminate[kind] |= static_cast<uint16_t>(1u << u);
        }
    AMarks.SyncedStates = ATable.SolveStateCount();
}

bool InheritUnitMarks(const TSU99Table& ATable, const TSU99Table& AFrom, const TUnitMarks& AFromMarks,
                      TUnitMarks& AMarks) {
    // The marks of a unit depend on its cells alone, and the cells are what
    // the shared log entries say they were; the log's later entries tell
    // what changed since.
    if (AFromMarks.SyncedStates == 0 || ATable.ColCount() != AFrom.ColCount() ||
        ATable.InsideTableWidth() != AFrom.InsideTableWidth() ||
        !ATable.FSolveStates.SharesEntries(AFrom.FSolveStates, AFromMarks.SyncedStates))
        return false;
    AMarks = AFromMarks;
    return true;
}

void SyncUnitMarks(const TSU99Table& ATable, TUnitMarks& AMarks) {
    // Every change within a pass ends one log entry, which records each cell
    // it changed with the mask before and after. Candidates only ever go, and
    // a solved cell keeps its value.
    const int count = ATable.SolveStateCount();
    if (AMarks.SyncedStates >= count) return;
    const auto sync = [&]<int APlanes>() {
        const TCellIndexSplit split(ATable.ColCount());
        for (int k = AMarks.SyncedStates; k < count; ++k)
            ATable.FSolveStates.ForEachChange(k, [&](const TMaskChange& AChange) {
                MarkChange<APlanes>(AMarks, split.Col(AChange.Cell), split.Row(AChange.Cell), AChange.Was,
                                    AChange.Now);
            });
    };
    if (PlanesFor(ATable.ColCount()) == 4)
        sync.template operator()<4>();
    else
        sync.template operator()<5>();
    AMarks.SyncedStates = count;
}
