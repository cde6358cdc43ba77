#include "solver/EliminationClosure.h"

#include <array>
#include <cstdint>

#include "model/Bits.h"

bool EliminationEmptiesCell(const TSU99Table& ATable, int AX, int AY) {
    const int n = ATable.ColCount();
    const int w = ATable.InsideTableWidth(), h = ATable.InsideTableHeight();
    // Masks by column * n + row, so that units are index patterns.
    std::array<uint16_t, 256> masks;
    for (int x = 0; x < n; ++x) {
        const auto& cells = ATable.FCols[x]->FCells;
        for (int y = 0; y < n; ++y)
            masks[x * n + y] = cells[y]->GetPossible();
    }
    // Solved cells whose value is still to leave their units, as x * 16 + y.
    std::array<uint8_t, 256> queue;
    int queued = 0;
    queue[queued++] = static_cast<uint8_t>(AX * 16 + AY);
    while (queued > 0) {
        const int x = queue[--queued] >> 4, y = queue[queued] & 15;
        const uint16_t value = masks[x * n + y];
        // Takes the value from cell (ax, ay); true when that empties it.
        const auto drop = [&](int ax, int ay) {
            uint16_t& mask = masks[ax * n + ay];
            if ((mask & value) == 0 || (ax == x && ay == y)) return false;
            mask = static_cast<uint16_t>(mask & ~value);
            if (mask == 0) return true;
            if (BitCount(mask) == 1) queue[queued++] = static_cast<uint8_t>(ax * 16 + ay);
            return false;
        };
        for (int i = 0; i < n; ++i)
            if (drop(i, y) || drop(x, i)) return true;
        const int left = x - x % w, top = y - y % h;
        for (int ax = left; ax < left + w; ++ax)
            for (int ay = top; ay < top + h; ++ay)
                if (drop(ax, ay)) return true;
    }
    return false;
}
