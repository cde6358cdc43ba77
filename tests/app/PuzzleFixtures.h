#pragma once
// Small grids for the window tests.
#include <vector>

#include "model/Table.h"

// A complete 4 x 4 solution: value at (x, y) is Solution4[y][x].
inline constexpr int Solution4[4][4] = {{1, 2, 3, 4}, {3, 4, 1, 2}, {2, 1, 4, 3}, {4, 3, 2, 1}};

inline void FillSolution4(TSU99Table& ATable) {
    ATable.SetGeometry(4, 2);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            ATable.GetCell(x, y)->SetValue(Solution4[y][x]);
}

// The solution with only the cells where x == y kept.
inline void FillPuzzle4(TSU99Table& ATable) {
    ATable.SetGeometry(4, 2);
    for (int i = 0; i < 4; ++i)
        ATable.GetCell(i, i)->SetValue(Solution4[i][i]);
}

// Every cell's stored mask, column by column.
inline std::vector<uint16_t> Masks(const TSU99Table& ATable) {
    std::vector<uint16_t> masks;
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y)
            masks.push_back(ATable.GetCell(x, y)->GetPossible());
    return masks;
}
