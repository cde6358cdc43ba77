#include "solver/EliminationClosure.h"

#include <array>
#include <bit>
#include <cstdint>

#include "model/OncePerGeometry.h"
#include "solver/GridPeers.h"

bool EliminationEmptiesCell(const TSU99Table& ATable, int AX, int AY) {
    const int n = ATable.ColCount();
    const TGridPeers& peers = OncePerGeometry<TGridPeers>(n, ATable.InsideTableWidth());
    std::array<uint16_t, 256> masks; // cell y * n + x
    for (int x = 0; x < n; ++x) {
        const auto& cells = ATable.FCols[x]->FCells;
        for (int y = 0; y < n; ++y)
            masks[y * n + x] = cells[y]->GetPossible();
    }
    // Solved cells whose value is still to leave their units.
    std::array<uint8_t, 256> queue;
    int queued = 0;
    queue[queued++] = static_cast<uint8_t>(AY * n + AX);
    while (queued > 0) {
        const int cell = queue[--queued];
        const uint16_t value = masks[cell];
        const auto& around = peers.OfCell[cell];
        // The peers holding the value, found without a branch per peer:
        // which ones do is what a guess cannot tell.
        uint64_t holding = 0;
        for (int i = 0; i < peers.Count; ++i)
            holding |= uint64_t{(masks[around[i]] & value) != 0} << i;
        for (; holding != 0; holding &= holding - 1) {
            const int other = around[std::countr_zero(holding)];
            const auto now = static_cast<uint16_t>(masks[other] & ~value);
            if (now == 0) return true;
            masks[other] = now;
            if ((now & (now - 1)) == 0) queue[queued++] = static_cast<uint8_t>(other);
        }
    }
    return false;
}
