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

// Where a search reads the time: the system's tick count, or a count that a
// test sets by hand (the clock reads *ASet), so that a test of the time
// budget needs no sleep. Copied freely; it owns nothing.
class TTickClock {
public:
    TTickClock() = default;
    explicit TTickClock(const uint32_t* ASet) : FSet(ASet) {}
    uint32_t Now() const { return FSet != nullptr ? *FSet : TickCountMs(); }

private:
    const uint32_t* FSet = nullptr;
};
