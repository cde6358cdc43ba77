#include "GridText.h"

std::string GridToChars(const TSU99Table& ATable) {
    std::string text;
    text.reserve(static_cast<size_t>(ATable.ColCount() * ATable.RowCount()));
    for (int y = 0; y < ATable.RowCount(); ++y)
        for (int x = 0; x < ATable.ColCount(); ++x)
            text += ATable.GetCell(x, y)->GetText();
    return text;
}

std::string MasksToString(const TPossibleBinMasks& AMasks) {
    static const char digits[] = "0123456789ABCDEF";
    const int n = AMasks.size();
    std::string text;
    text.reserve(static_cast<size_t>(4 * n * n));
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const uint16_t mask = AMasks[x][y];
            for (int shift = 12; shift >= 0; shift -= 4)
                text += digits[(mask >> shift) & 0xF];
        }
    return text;
}
