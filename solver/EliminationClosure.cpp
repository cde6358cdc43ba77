#include "solver/EliminationClosure.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// The other cells of each cell's row, column and square, each once, by
// column * n + row.
struct TPeers {
    std::array<std::array<uint8_t, 48>, 256> OfCell;
    int Count = 0; // the same for every cell
};

const TPeers& PeersFor(int AColCount, int AWidth, int AHeight) {
    // Worked out once per geometry for the whole program; never freed.
    static std::mutex mutex;
    static std::map<std::pair<int, int>, std::unique_ptr<const TPeers>> known;
    const std::lock_guard lock(mutex);
    auto& peers = known[{AColCount, AWidth}];
    if (!peers) {
        auto made = std::make_unique<TPeers>();
        const int n = AColCount;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                int count = 0;
                const auto add = [&](int ax, int ay) {
                    const auto other = static_cast<uint8_t>(ax * n + ay);
                    auto& list = made->OfCell[x * n + y];
                    if ((ax != x || ay != y) &&
                        std::find(list.begin(), list.begin() + count, other) == list.begin() + count)
                        list[count++] = other;
                };
                for (int i = 0; i < n; ++i) {
                    add(i, y);
                    add(x, i);
                }
                const int left = x - x % AWidth, top = y - y % AHeight;
                for (int ax = left; ax < left + AWidth; ++ax)
                    for (int ay = top; ay < top + AHeight; ++ay)
                        add(ax, ay);
                made->Count = count;
            }
        peers = std::move(made);
    }
    return *peers;
}

} // namespace

bool EliminationEmptiesCell(const TSU99Table& ATable, int AX, int AY) {
    const int n = ATable.ColCount();
    const TPeers& peers = PeersFor(n, ATable.InsideTableWidth(), ATable.InsideTableHeight());
    std::array<uint16_t, 256> masks;
    for (int x = 0; x < n; ++x) {
        const auto& cells = ATable.FCols[x]->FCells;
        for (int y = 0; y < n; ++y)
            masks[x * n + y] = cells[y]->GetPossible();
    }
    // Solved cells whose value is still to leave their units.
    std::array<uint8_t, 256> queue;
    int queued = 0;
    queue[queued++] = static_cast<uint8_t>(AX * n + AY);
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
