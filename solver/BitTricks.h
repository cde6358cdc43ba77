#pragma once
// Bit tests the solver's loops use, kept inline whatever the target
// processor offers (std::has_single_bit and std::popcount can become library
// calls).
#include <cstdint>

inline bool IsSingleBit(uint16_t AMask) {
    return AMask != 0 && (AMask & (AMask - 1)) == 0;
}

// The bit of a solved cell's mask, 0 for any other mask.
inline uint16_t SolvedBit(uint16_t AMask) {
    return (AMask & (AMask - 1)) == 0 ? AMask : 0;
}

inline int CountBits64(uint64_t AValue) {
    AValue = AValue - ((AValue >> 1) & 0x5555555555555555ull);
    AValue = (AValue & 0x3333333333333333ull) + ((AValue >> 2) & 0x3333333333333333ull);
    AValue = (AValue + (AValue >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((AValue * 0x0101010101010101ull) >> 56);
}
