#pragma once
// The unit order of the subset techniques: squares in grid order, then rows,
// then columns.
#include "model/Table.h"

// Offers each unit to ATry with its kind (0 row, 1 column, 2 square) and
// index; true as soon as ATry answers true for one of them.
template <typename F> bool AnySquareRowOrColumn(TSU99Table& ATable, F&& ATry) {
    for (int i = 0; i < ATable.SquareCount(); ++i)
        if (ATry(*ATable.FSquares[i], 2, i)) return true;
    for (int y = 0; y < ATable.RowCount(); ++y)
        if (ATry(*ATable.FRows[y], 0, y)) return true;
    for (int x = 0; x < ATable.ColCount(); ++x)
        if (ATry(*ATable.FCols[x], 1, x)) return true;
    return false;
}
