/*
 * Turns the grid of PatternValue into the two strings the print tests compare: PatternMasks lists
 * cells column by column as four uppercase hex digits, one bit for a given and AllValuesMask for a
 * blank, and ReadingOrder lists shown values row by row, as extracted page text reads.
 */
#include "PrintFixtures.h"

#include <cstdio>

#include "model/Bits.h"

int PatternValue(int AColCount, int AWidth, int AX, int AY) {
    const int height = AColCount / AWidth;
    // For 9 columns 3 wide, cell (0, 1) gives (1 * 3 + 0 + 0) mod 9 + 1 = 4.
    return ((AY % height) * AWidth + AY / height + AX) % AColCount + 1;
}

std::string PatternMasks(int AColCount, int AWidth, const std::function<bool(int, int)>& ABlank) {
    std::string text;
    for (int x = 0; x < AColCount; ++x)
        for (int y = 0; y < AColCount; ++y) {
            const unsigned mask =
                ABlank(x, y) ? AllValuesMask(AColCount) : 1u << (PatternValue(AColCount, AWidth, x, y) - 1);
            char field[5];
            std::snprintf(field, sizeof field, "%04X", mask & 0xFFFF);
            text += field;
        }
    return text;
}

std::string ReadingOrder(int AColCount, int AWidth, const std::function<bool(int, int)>& AShown) {
    std::string text;
    for (int y = 0; y < AColCount; ++y)
        for (int x = 0; x < AColCount; ++x)
            if (AShown(x, y)) text += ValueText(PatternValue(AColCount, AWidth, x, y), AColCount);
    return text;
}
