/*
 * Turns a table into one string of cell characters, rows in order from row 0.
 */
#include "GridText.h"

std::string GridToChars(const TSU99Table& ATable) {
    std::string text;
    text.reserve(static_cast<size_t>(ATable.ColCount() * ATable.RowCount()));
    for (int y = 0; y < ATable.RowCount(); ++y)
        for (int x = 0; x < ATable.ColCount(); ++x)
            text += ATable.GetCell(x, y)->GetText();
    return text;
}
