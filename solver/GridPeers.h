#pragma once
// The peers of each cell of a grid: the other cells of its row, column and
// square, each once. Eliminations walk them for every cell they solve.
#include <array>
#include <cstdint>

struct TGridPeers {
    // Of AColCount x AColCount grids with squares AInsideTableWidth wide;
    // OncePerGeometry keeps one for the whole program.
    TGridPeers(int AColCount, int AInsideTableWidth);

    // For cells numbered y * n + x: the row, the column, then what the
    // square adds to them, each in the unit's own order.
    std::array<std::array<uint8_t, 48>, 256> OfCell{};
    int Count = 0; // the same for every cell
};
