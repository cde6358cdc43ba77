// Bookkeeping that lets the driver's passes skip units that provably hold
// nothing for a technique (TSU99Table::TUnitMarks).
#include <cstring>

#include "BitTricks.h"
#include "model/Table.h"

namespace {

// The three unit slots of cell (AX, AY): its row, its column, its square.
struct TCellUnits {
    int Slots[3];
};

TCellUnits UnitsOf(const TSU99Table& ATable, int AX, int AY) {
    const int square =
        AX / ATable.InsideTableWidth() + (AY / ATable.InsideTableHeight()) * ATable.SquareColCount();
    return TCellUnits{{AY, 16 + AX, 32 + square}};
}

} // namespace

void TSU99Table::ResetUnitMarks() {
    const int n = ColCount();
    const uint16_t all = static_cast<uint16_t>((1u << n) - 1); // n is at most 16
    FUnitMarks = TUnitMarks{};
    FUnitMarks.HiddenSingle.fill(all);
    FUnitMarks.NakedSubset.fill(all);
    FUnitMarks.HiddenSubset.fill(all);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const uint16_t mask = GetCell(x, y)->GetPossible();
            for (const int unit : UnitsOf(*this, x, y).Slots) {
                for (uint16_t rest = mask; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
                    const int v = __builtin_ctz(rest);
                    if (++FUnitMarks.Holders[unit][v] == 2)
                        FUnitMarks.Shared[unit] |= static_cast<uint16_t>(1u << v);
                }
                FUnitMarks.Held[unit] |= mask;
                if (!IsSingleBit(mask)) continue;
                if (FUnitMarks.Solved[unit] & mask) FUnitMarks.Repeated = true;
                FUnitMarks.Solved[unit] |= mask;
            }
        }
    FUnitMarks.SyncedStates = SolveStateCount();
}

void TSU99Table::SyncUnitMarks() {
    // Every change within a pass ends one log entry, which holds the masks
    // after it; the entry before holds them before it. Candidates only ever
    // go, and a solved cell keeps its value.
    const int n = ColCount();
    for (; FUnitMarks.SyncedStates < SolveStateCount(); ++FUnitMarks.SyncedStates) {
        if (FUnitMarks.SyncedStates == 0) continue;
        const uint16_t* before = FSolveStates[FUnitMarks.SyncedStates - 1].Masks[0];
        const uint16_t* after = FSolveStates[FUnitMarks.SyncedStates].Masks[0];
        if (std::memcmp(before, after, sizeof(uint16_t) * static_cast<size_t>(n * n)) == 0) continue;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const uint16_t was = before[x * n + y];
                const uint16_t now = after[x * n + y];
                if (was == now) continue;
                const uint16_t removed = static_cast<uint16_t>(was & ~now);
                const bool solved = IsSingleBit(now) && !IsSingleBit(was);
                for (const int unit : UnitsOf(*this, x, y).Slots) {
                    for (uint16_t rest = removed; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
                        const int v = __builtin_ctz(rest);
                        const uint16_t bit = static_cast<uint16_t>(1u << v);
                        const int left = --FUnitMarks.Holders[unit][v];
                        if (left == 1) FUnitMarks.Shared[unit] &= static_cast<uint16_t>(~bit);
                        if (left == 0) FUnitMarks.Held[unit] &= static_cast<uint16_t>(~bit);
                    }
                    if (solved) {
                        if (FUnitMarks.Solved[unit] & now) FUnitMarks.Repeated = true;
                        FUnitMarks.Solved[unit] |= now;
                    }
                    const int kind = unit / 16;
                    const uint16_t bit = static_cast<uint16_t>(1u << (unit % 16));
                    FUnitMarks.HiddenSingle[kind] |= bit;
                    FUnitMarks.NakedSubset[kind] |= bit;
                    FUnitMarks.HiddenSubset[kind] |= bit;
                }
            }
    }
}

uint16_t TSU99Table::UnitsToEliminate(int AKind) const {
    // A solved cell removes something exactly when another cell of its unit
    // still holds its value.
    uint16_t units = 0;
    for (int u = 0; u < ColCount(); ++u)
        if (FUnitMarks.Solved[AKind * 16 + u] & FUnitMarks.Shared[AKind * 16 + u])
            units |= static_cast<uint16_t>(1u << u);
    return units;
}
