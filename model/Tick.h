#pragma once
// The system's millisecond tick count, 32 bits wide and wrapping like the
// original Windows counter; differences are taken in unsigned arithmetic.
// Named apart from the Windows API's GetTickCount so that a file including
// <windows.h> still compiles.
#include <chrono>
#include <cstdint>

inline uint32_t TickCountMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
