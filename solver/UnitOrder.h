#pragma once
// The unit order of the subset techniques: squares in grid order, then rows,
// then columns.
#include "model/Table.h"

// The kinds of unit. Per-kind marks (TUnitMarks::TKinds) are indexed by
// kind; per-unit ones give every kind UnitsPerKind slots, rows first.
enum TUnitKind : int { RowUnit = 0, ColUnit = 1, SquareUnit = 2 };
constexpr int UnitKindCount = 3;
constexpr int UnitsPerKind = 16;
constexpr int UnitSlot(int AKind, int AIndex) {
    return AKind * UnitsPerKind + AIndex;
}

// Offers each unit to ATry with its kind and index; true as soon as ATry
// answers true for one of them.
template <typename F> bool AnySquareRowOrColumn(TSU99Table& ATable, F&& ATry) {
    for (int i = 0; i < ATable.SquareCount(); ++i)
        if (ATry(*ATable.FSquares[i], SquareUnit, i)) return true;
    for (int y = 0; y < ATable.RowCount(); ++y)
        if (ATry(*ATable.FRows[y], RowUnit, y)) return true;
    for (int x = 0; x < ATable.ColCount(); ++x)
        if (ATry(*ATable.FCols[x], ColUnit, x)) return true;
    return false;
}
