#pragma once
// The system's millisecond tick count, 32 bits wide and wrapping like the
// original Windows counter; differences are taken in unsigned arithmetic.
#include <chrono>
#include <cstdint>

inline uint32_t GetTickCount() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
