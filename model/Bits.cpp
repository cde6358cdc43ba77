/*
 * Out-of-line helpers that turn candidate masks into lists of values and into text.
 */
#include "Bits.h"

void BinToValues(uint16_t AMask, std::vector<int>& AValues) {
    AValues.clear();
    // Bit v-1 stands for value v, so mask 0b101 yields 1 and 3.
    for (int v = 1; v <= 16; ++v)
        if (AMask & (1u << (v - 1))) AValues.push_back(v);
}

std::vector<int> BinToValues(uint16_t AMask) {
    std::vector<int> values;
    BinToValues(AMask, values);
    return values;
}

std::string BinToText(uint16_t AMask) {
    std::string text;
    for (int v : BinToValues(AMask)) {
        // The separator goes before every value but the first, so 0b101 gives "1, 3".
        if (!text.empty()) text += ", ";
        text += std::to_string(v);
    }
    return text;
}

std::string ValueText(int AValue, int AValueCount) {
    return std::string(1, ValueChar(AValue, AValueCount));
}
