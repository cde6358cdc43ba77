#pragma once
// The cells of a table whose masks changed since its last log entry, each
// with the mask that entry holds for it. Cells report their own changes, so
// a new entry costs the cells a step touched rather than every cell of the
// grid.
#include <array>
#include <bit>
#include <cstdint>

class TCellChanges {
public:
    // Cell AIndex (column * n + row) is about to change from AWas; only the
    // first change since the last entry matters.
    void Note(int AIndex, uint16_t AWas) {
        uint64_t& word = FChanged[static_cast<size_t>(AIndex >> 6)];
        const uint64_t bit = uint64_t{1} << (AIndex & 63);
        if (word & bit) return;
        word |= bit;
        FWas[static_cast<size_t>(AIndex)] = AWas;
    }
    // AVisit(index, was) for every noted cell, in index order.
    template <typename TVisit> void ForEach(TVisit AVisit) const {
        for (int w = 0; w < static_cast<int>(FChanged.size()); ++w)
            for (uint64_t rest = FChanged[static_cast<size_t>(w)]; rest != 0; rest &= rest - 1) {
                const int index = w * 64 + std::countr_zero(rest);
                AVisit(index, FWas[static_cast<size_t>(index)]);
            }
    }
    void Clear() { FChanged.fill(0); }

private:
    std::array<uint64_t, 4> FChanged{};
    std::array<uint16_t, 256> FWas{};
};
