#include "UniformDraw.h"

#include <cstdint>

int UniformDraw(std::mt19937& AEngine, int ALow, int AHigh) {
    // Offsets are taken in unsigned 32-bit arithmetic, which wraps where int
    // would overflow; the conversion back to int is modular in C++20.
    const uint32_t low = static_cast<uint32_t>(ALow);
    const uint32_t span = static_cast<uint32_t>(AHigh) - low;
    if (span == UINT32_MAX) return static_cast<int>(low + static_cast<uint32_t>(AEngine()));
    const uint32_t count = span + 1;
    // The high half of draw * count is the value and the low half says where
    // the draw fell inside that value's share. Throwing away draws whose low
    // half is below 2^32 mod count leaves every value exactly 2^32 div count
    // draws; the division is only needed when the low half is that small.
    uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(AEngine())) * count;
    if (static_cast<uint32_t>(product) < count) {
        const uint32_t rejected = (0u - count) % count;
        while (static_cast<uint32_t>(product) < rejected)
            product = static_cast<uint64_t>(static_cast<uint32_t>(AEngine())) * count;
    }
    return static_cast<int>(low + static_cast<uint32_t>(product >> 32));
}
