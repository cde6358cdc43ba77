#pragma once
// Bit tests the solver's loops use, kept inline whatever the target
// processor offers (std::has_single_bit and std::popcount can become library
// calls).
#include <array>
#include <cstdint>
#include <cstring>

inline bool IsSingleBit(uint16_t AMask) {
    return AMask != 0 && (AMask & (AMask - 1)) == 0;
}

inline int CountBits64(uint64_t AValue) {
    AValue = AValue - ((AValue >> 1) & 0x5555555555555555ull);
    AValue = (AValue & 0x3333333333333333ull) + ((AValue >> 2) & 0x3333333333333333ull);
    AValue = (AValue + (AValue >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<int>((AValue * 0x0101010101010101ull) >> 56);
}

// Counts kept in binary, one bit plane per binary digit (bit v of plane p is
// bit p of item v's count): one more (AAdd) or one fewer of each item of
// AItems, in the first APlaneCount planes, all items at once and without a
// branch on them.
template <int APlaneCount> inline void CountInBitPlanes(uint16_t* APlanes, uint16_t AItems, bool AAdd) {
    uint16_t carry = AItems;
    for (int p = 0; p < APlaneCount; ++p) {
        const uint16_t next = static_cast<uint16_t>((AAdd ? APlanes[p] : ~APlanes[p]) & carry);
        APlanes[p] ^= carry;
        carry = next;
    }
}

// Transposes a 16 x 16 matrix of bits in place: bit c of row r becomes bit r
// of row c. Four rows to a word, the swap of each block size takes a few
// word operations instead of a loop over the set bits.
inline void TransposeBits16(std::array<uint16_t, 16>& ARows) {
    uint64_t w[4];
    std::memcpy(w, ARows.data(), sizeof(w)); // row 4j + k: bits 16k of word j
    // Blocks of 8: rows r and r + 8 sit in words j and j + 2, same lane.
    for (int j = 0; j < 2; ++j) {
        const uint64_t t = ((w[j] >> 8) ^ w[j + 2]) & 0x00FF00FF00FF00FFull;
        w[j + 2] ^= t;
        w[j] ^= t << 8;
    }
    // Blocks of 4: rows r and r + 4, words j and j + 1.
    for (int j = 0; j < 4; j += 2) {
        const uint64_t t = ((w[j] >> 4) ^ w[j + 1]) & 0x0F0F0F0F0F0F0F0Full;
        w[j + 1] ^= t;
        w[j] ^= t << 4;
    }
    for (uint64_t& word : w) {
        // Blocks of 2: rows r and r + 2, lanes k and k + 2 of one word.
        uint64_t t = ((word >> 2) ^ (word >> 32)) & 0x0000000033333333ull;
        word ^= (t << 2) ^ (t << 32);
        // Blocks of 1: rows r and r + 1, lanes k and k + 1.
        t = ((word >> 1) ^ (word >> 16)) & 0x0000555500005555ull;
        word ^= (t << 1) ^ (t << 16);
    }
    std::memcpy(ARows.data(), w, sizeof(w));
}
