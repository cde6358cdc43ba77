// Puzzle generation without the pauses, as a batch run makes it: the one
// generation loop, until the level comes out.
#include <benchmark/benchmark.h>

#include <optional>

#include "generator/GenerationLoop.h"
#include "generator/RandomSource.h"

namespace {

void BM_Generate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    TSU99Table puzzle, rated;
    puzzle.SetGeometry(n, 0);
    TRandomSource random(12345);
    const std::optional<uint8_t> wanted =
        level < 0 ? std::nullopt : std::optional<uint8_t>(static_cast<uint8_t>(level));
    int attempts = 0;
    for (auto _ : state)
        attempts += GeneratePuzzle(puzzle, rated, wanted, false, random).Attempts;
    state.counters["attempts/puzzle"] = benchmark::Counter(attempts, benchmark::Counter::kAvgIterations);
    state.counters["puzzles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

// Level -1: whatever level comes out first.
BENCHMARK(BM_Generate)
    ->ArgNames({"size", "level"})
    ->Args({9, -1})
    ->Args({9, 0})
    ->Args({9, 1})
    ->Args({9, 2})
    ->Args({9, 3})
    ->Args({16, -1})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
