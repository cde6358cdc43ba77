#include "PrintFixtures.h"

#include <cstdio>

int PatternValue(int AColCount, int AWidth, int AX, int AY) {
    const int height = AColCount / AWidth;
    return ((AY % height) * AWidth + AY / height + AX) % AColCount + 1;
}

std::string PatternMasks(int AColCount, int AWidth, const std::function<bool(int, int)>& ABlank) {
    std::string text;
    for (int x = 0; x < AColCount; ++x)
        for (int y = 0; y < AColCount; ++y) {
            const unsigned mask =
                ABlank(x, y) ? (1u << AColCount) - 1 : 1u << (PatternValue(AColCount, AWidth, x, y) - 1);
            char field[5];
            std::snprintf(field, sizeof field, "%04X", mask & 0xFFFF);
            text += field;
        }
    return text;
}

char ValueText(int AColCount, int AValue) {
    return static_cast<char>(AColCount > 9 ? 'A' + AValue - 1 : '0' + AValue);
}

std::string ReadingOrder(int AColCount, int AWidth, const std::function<bool(int, int)>& AShown) {
    std::string text;
    for (int y = 0; y < AColCount; ++y)
        for (int x = 0; x < AColCount; ++x)
            if (AShown(x, y)) text += ValueText(AColCount, PatternValue(AColCount, AWidth, x, y));
    return text;
}
