// Bookkeeping that lets the driver's passes skip units that provably hold
// nothing for a technique (TSU99Table::TUnitMarks).
#include <bit>
#include <cstring>

#include "BitTricks.h"
#include "model/Table.h"

void TSU99Table::ResetUnitMarks() {
    const int n = ColCount();
    const uint16_t all = static_cast<uint16_t>((1u << n) - 1); // n is at most 16
    FUnitMarks = TUnitMarks{};
    FUnitMarks.HiddenSingle.fill(all);
    FUnitMarks.NakedSubset.fill(all);
    FUnitMarks.HiddenSubset.fill(all);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const int square = x / InsideTableWidth() + (y / InsideTableHeight()) * SquareColCount();
            FUnitMarks.SquareOf[x][y] = static_cast<uint8_t>(square);
            const uint16_t mask = GetCell(x, y)->GetPossible();
            for (const int unit : {y, 16 + x, 32 + square}) {
                for (uint16_t rest = mask; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
                    const int v = std::countr_zero(rest);
                    if (++FUnitMarks.Holders[unit][v] == 2)
                        FUnitMarks.Shared[unit] |= static_cast<uint16_t>(1u << v);
                }
                FUnitMarks.Held[unit] |= mask;
                if (!IsSingleBit(mask)) continue;
                if (FUnitMarks.Solved[unit] & mask) FUnitMarks.Repeated = true;
                FUnitMarks.Solved[unit] |= mask;
            }
        }
    // A solved cell removes something exactly when another cell of its unit
    // still holds its value.
    for (int kind = 0; kind < 3; ++kind)
        for (int u = 0; u < n; ++u)
            if (FUnitMarks.Solved[kind * 16 + u] & FUnitMarks.Shared[kind * 16 + u])
                FUnitMarks.Eliminate[kind] |= static_cast<uint16_t>(1u << u);
    FUnitMarks.SyncedStates = SolveStateCount();
}

void TSU99Table::SyncUnitMarks() {
    // Every change within a pass ends one log entry, which holds the masks
    // after it; the entry before holds them before it. Candidates only ever
    // go, and a solved cell keeps its value.
    const int n = ColCount();
    const int cells = n * n;
    for (; FUnitMarks.SyncedStates < SolveStateCount(); ++FUnitMarks.SyncedStates) {
        if (FUnitMarks.SyncedStates == 0) continue;
        const uint16_t* before = FSolveStates[FUnitMarks.SyncedStates - 1].Masks[0];
        const uint16_t* after = FSolveStates[FUnitMarks.SyncedStates].Masks[0];
        // Four masks at a time: most of the grid is unchanged.
        int block = 0;
        for (; block + 4 <= cells; block += 4) {
            uint64_t was4, now4;
            std::memcpy(&was4, before + block, sizeof was4);
            std::memcpy(&now4, after + block, sizeof now4);
            if (was4 == now4) continue;
            for (int k = block; k < block + 4; ++k)
                if (before[k] != after[k]) MarkChange(k / n, k % n, before[k], after[k]);
        }
        for (; block < cells; ++block)
            if (before[block] != after[block]) MarkChange(block / n, block % n, before[block], after[block]);
    }
}

void TSU99Table::MarkChange(int AX, int AY, uint16_t AWas, uint16_t ANow) {
    const uint16_t removed = static_cast<uint16_t>(AWas & ~ANow);
    const bool solved = IsSingleBit(ANow) && !IsSingleBit(AWas);
    const int square = FUnitMarks.SquareOf[AX][AY];
    const int slots[3] = {AY, 16 + AX, 32 + square};
    const int indices[3] = {AY, AX, square};
    for (int kind = 0; kind < 3; ++kind) {
        const int unit = slots[kind];
        for (uint16_t rest = removed; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
            const int v = std::countr_zero(rest);
            const uint16_t bit = static_cast<uint16_t>(1u << v);
            const int left = --FUnitMarks.Holders[unit][v];
            if (left == 1) FUnitMarks.Shared[unit] &= static_cast<uint16_t>(~bit);
            if (left == 0) FUnitMarks.Held[unit] &= static_cast<uint16_t>(~bit);
        }
        if (solved) {
            if (FUnitMarks.Solved[unit] & ANow) FUnitMarks.Repeated = true;
            FUnitMarks.Solved[unit] |= ANow;
        }
        const uint16_t bit = static_cast<uint16_t>(1u << indices[kind]);
        if (FUnitMarks.Solved[unit] & FUnitMarks.Shared[unit])
            FUnitMarks.Eliminate[kind] |= bit;
        else
            FUnitMarks.Eliminate[kind] &= static_cast<uint16_t>(~bit);
        FUnitMarks.HiddenSingle[kind] |= bit;
        FUnitMarks.NakedSubset[kind] |= bit;
        FUnitMarks.HiddenSubset[kind] |= bit;
    }
}
