/*
 * Implements the generator's seeding. Each Reseed takes a 64-bit seed from the clock or from a
 * splitmix-style sequence, splits it into two 32-bit words and seeds the Mersenne Twister through
 * TTwoWordSeedSequence. Uniform draws through UniformDraw.
 */
#include "RandomSource.h"

#include <chrono>

#include "SeedSequence.h"
#include "UniformDraw.h"

namespace {

constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;

// The splitmix64 finaliser: spreads neighbouring numbers over the whole
// 64-bit range.
uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t NextInSequence(uint64_t& AState) {
    return Mix(AState += kGolden);
}

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

} // namespace

uint64_t DerivedSeed(uint64_t ASeed, uint64_t AIndex) {
    return Mix(ASeed * kGolden + AIndex + 1);
}

TRandomSource::TRandomSource() {
    Reseed();
}

TRandomSource::TRandomSource(uint64_t ASeed) : FSequence(ASeed) {
    Reseed();
}

void TRandomSource::Reseed() {
    // A seeded source advances its sequence on every call, so the constructor and each later
    // reseed get a new but reproducible seed.
    const uint64_t seed = FSequence ? NextInSequence(*FSequence) : ClockSeed();
    // The low word goes first, then the high.
    TTwoWordSeedSequence sequence(static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32));
    FEngine.seed(sequence);
}

int TRandomSource::Uniform(int ALow, int AHigh) {
    return UniformDraw(FEngine, ALow, AHigh);
}
