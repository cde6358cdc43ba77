/*
 * Fills each cell's peer list with the other cells of its row, then of its column, then the cells
 * of its square that share neither, so no peer appears twice.
 */
#include "solver/GridPeers.h"

TGridPeers::TGridPeers(int AColCount, int AInsideTableWidth) {
    const int n = AColCount, width = AInsideTableWidth, height = n / width;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            auto& list = OfCell[y * n + x];
            int count = 0;
            for (int i = 0; i < n; ++i)
                if (i != x) list[count++] = static_cast<uint8_t>(y * n + i);
            for (int i = 0; i < n; ++i)
                if (i != y) list[count++] = static_cast<uint8_t>(i * n + x);
            // left and top start the cell's square, which is width wide and n / width tall; with n
            // 9 and width 3, cell x 7, y 4 gives left 6, top 3.
            const int left = x - x % width, top = y - y % height;
            for (int ay = top; ay < top + height; ++ay)
                for (int ax = left; ax < left + width; ++ax)
                    if (ax != x && ay != y) list[count++] = static_cast<uint8_t>(ay * n + ax);
            // Each cell gets (n-1) + (n-1) + (width-1)(height-1) peers, so every pass writes the
            // same number: 8 + 8 + 4 = 20 on a 9x9 grid.
            Count = count;
        }
}
