// Bookkeeping that lets the driver's passes skip units that provably hold
// nothing for a technique.
#include "UnitMarks.h"

#include <cstring>

#include "BitTricks.h"

namespace {

void MarkChange(TUnitMarks& AMarks, int AX, int AY, uint16_t AWas, uint16_t ANow) {
    const uint16_t removed = static_cast<uint16_t>(AWas & ~ANow);
    const bool solved = IsSingleBit(ANow) && !IsSingleBit(AWas);
    const int square = AMarks.SquareOf[AX][AY];
    const int slots[3] = {AY, 16 + AX, 32 + square};
    const int indices[3] = {AY, AX, square};
    for (int kind = 0; kind < 3; ++kind) {
        const int unit = slots[kind];
        for (uint16_t rest = removed; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
            const int v = __builtin_ctz(rest);
            const uint16_t bit = static_cast<uint16_t>(1u << v);
            const int left = --AMarks.Holders[unit][v];
            if (left == 1) AMarks.Shared[unit] &= static_cast<uint16_t>(~bit);
            if (left == 0) AMarks.Held[unit] &= static_cast<uint16_t>(~bit);
        }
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
}

} // namespace

void ResetUnitMarks(const TSU99Table& ATable, TUnitMarks& AMarks) {
    const int n = ATable.ColCount();
    const uint16_t all = static_cast<uint16_t>((1u << n) - 1); // n is at most 16
    AMarks = TUnitMarks{};
    AMarks.HiddenSingle.fill(all);
    AMarks.NakedSubset.fill(all);
    AMarks.HiddenSubset.fill(all);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const int square =
                x / ATable.InsideTableWidth() + (y / ATable.InsideTableHeight()) * ATable.SquareColCount();
            AMarks.SquareOf[x][y] = static_cast<uint8_t>(square);
            const uint16_t mask = ATable.GetCell(x, y)->GetPossible();
            for (const int unit : {y, 16 + x, 32 + square}) {
                for (uint16_t rest = mask; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
                    const int v = __builtin_ctz(rest);
                    if (++AMarks.Holders[unit][v] == 2) AMarks.Shared[unit] |= static_cast<uint16_t>(1u << v);
                }
                AMarks.Held[unit] |= mask;
                if (!IsSingleBit(mask)) continue;
                if (AMarks.Solved[unit] & mask) AMarks.Repeated = true;
                AMarks.Solved[unit] |= mask;
            }
        }
    // A solved cell removes something exactly when another cell of its unit
    // still holds its value.
    for (int kind = 0; kind < 3; ++kind)
        for (int u = 0; u < n; ++u)
            if (AMarks.Solved[kind * 16 + u] & AMarks.Shared[kind * 16 + u])
                AMarks.Eliminate[kind] |= static_cast<uint16_t>(1u << u);
    AMarks.SyncedStates = ATable.SolveStateCount();
}

void SyncUnitMarks(const TSU99Table& ATable, TUnitMarks& AMarks) {
    // Every change within a pass ends one log entry, which holds the masks
    // after it; the entry before holds them before it. Candidates only ever
    // go, and a solved cell keeps its value.
    const int n = ATable.ColCount();
    const int cells = n * n;
    for (; AMarks.SyncedStates < ATable.SolveStateCount(); ++AMarks.SyncedStates) {
        if (AMarks.SyncedStates == 0) continue;
        const uint16_t* before = ATable.FSolveStates[AMarks.SyncedStates - 1].Masks[0];
        const uint16_t* after = ATable.FSolveStates[AMarks.SyncedStates].Masks[0];
        // Four masks at a time: most of the grid is unchanged.
        int block = 0;
        for (; block + 4 <= cells; block += 4) {
            uint64_t was4, now4;
            std::memcpy(&was4, before + block, sizeof was4);
            std::memcpy(&now4, after + block, sizeof now4);
            if (was4 == now4) continue;
            for (int k = block; k < block + 4; ++k)
                if (before[k] != after[k]) MarkChange(AMarks, k / n, k % n, before[k], after[k]);
        }
        for (; block < cells; ++block)
            if (before[block] != after[block])
                MarkChange(AMarks, block / n, block % n, before[block], after[block]);
    }
}
