#pragma once
// Conversions between values and 16-bit candidate masks.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

// The mask of every value of an AValueCount-value grid (AValueCount <= 16).
constexpr uint16_t AllValuesMask(int AValueCount) {
    return static_cast<uint16_t>((1u << AValueCount) - 1);
}

// Every bit when ACondition holds, none otherwise: a test folded into a
// mask, for loops over cells that must not branch on what they test (whether
// a cell is solved, say, is a coin toss).
inline uint16_t MaskIf(bool ACondition) {
    return static_cast<uint16_t>(-static_cast<int>(ACondition));
}

// 0 for 0 (or less), else the one-bit mask of the value (1..16), without a
// branch: empty and given cells alternate at random.
inline uint16_t ValueToBin(int AValue) {
    return static_cast<uint16_t>(((1u << (AValue & 31)) >> 1) & MaskIf(AValue > 0));
}

// The bit of a solved cell's mask, 0 for any other mask, without a branch.
inline uint16_t SolvedBit(uint16_t AMask) {
    return static_cast<uint16_t>(AMask & MaskIf((AMask & (AMask - 1)) == 0));
}

// Bits set in each byte, for BitCount.
inline constexpr std::array<uint8_t, 256> ByteBitCounts = [] {
    std::array<uint8_t, 256> counts{};
    for (int b = 1; b < 256; ++b)
        counts[b] = static_cast<uint8_t>(counts[b >> 1] + (b & 1));
    return counts;
}();

inline int BitCount(uint16_t AMask) {
#if defined(__POPCNT__)
    return std::popcount(AMask);
#else
    // Without the processor instruction std::popcount becomes a library call,
    // which the solver's inner loops cannot afford; two lookups in a table
    // that stays in the cache are cheaper than counting by shifts.
    return ByteBitCounts[AMask & 0xFF] + ByteBitCounts[AMask >> 8];
#endif
}

// Ascending values whose bit is set.
void BinToValues(uint16_t AMask, std::vector<int>& AValues);
std::vector<int> BinToValues(uint16_t AMask);

// The values joined by ", "; empty for 0.
std::string BinToText(uint16_t AMask);

// The one character a cell of AValueCount values shows for AValue (1..16):
// a digit while values fit in digits, else a letter for every value, "A"
// for 1, as the board draws them.
inline char ValueChar(int AValue, int AValueCount) {
    return static_cast<char>(AValueCount >= 10 ? 'A' + AValue - 1 : '0' + AValue);
}
std::string ValueText(int AValue, int AValueCount);
