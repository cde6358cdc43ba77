#pragma once
// Conversions between values and 16-bit candidate masks.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// 0 for 0, else the one-bit mask of the value (1..16).
inline uint16_t ValueToBin(int AValue) {
    return AValue <= 0 ? 0 : static_cast<uint16_t>(1u << (AValue - 1));
}

inline int BitCount(uint16_t AMask) { return std::popcount(AMask); }

// Ascending values whose bit is set.
void BinToValues(uint16_t AMask, std::vector<int>& AValues);
std::vector<int> BinToValues(uint16_t AMask);

// The values joined by ", "; empty for 0.
std::string BinToText(uint16_t AMask);
