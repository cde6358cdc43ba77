#pragma once
// The generator's own pseudo-random source. By default every re-seed reads
// the clock; given a seed, every re-seed takes the next value of a sequence
// derived from it, so that a whole run can be reproduced.
#include <cstdint>
#include <optional>
#include <random>

// The seed of run AIndex of several independent runs made from one seed
// ASeed, so that each run is the same whichever thread makes it.
uint64_t DerivedSeed(uint64_t ASeed, uint64_t AIndex);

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
