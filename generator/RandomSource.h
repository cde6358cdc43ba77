#pragma once
// The generator's own pseudo-random source. By default every re-seed reads
// the clock; given a seed, every re-seed takes the next value of a sequence
// derived from it, so that a whole run can be reproduced.
#include <cstdint>
#include <optional>
#include <random>

class TRandomSource {
public:
    TRandomSource();
    explicit TRandomSource(uint64_t ASeed);

    void Reseed();
    // A value drawn uniformly from ALow..AHigh, both included.
    int Uniform(int ALow, int AHigh);

private:
    std::mt19937 FEngine;
    std::optional<uint64_t> FSequence; // state of the seed sequence, when seeded
};
