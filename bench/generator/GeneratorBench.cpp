// Puzzle generation without the pauses, as a batch run makes it: generate,
// rate the way the new-puzzle loop does, repeat until the level comes out.
#include <benchmark/benchmark.h>

#include "generator/RandomSource.h"
#include "model/Sudoku.h"
#include "solver/Rating.h"

namespace {

// Returns the number of generations needed.
int MakePuzzle(TSU99Table& puzzle, TSU99Table& rated, TRandomSource& random, int level) {
    for (int attempts = 1;; ++attempts) {
        puzzle.FTimeLimit = 10000;
        puzzle.Generate(TSymmetries{5}, false, random);
        RateCopy(puzzle, rated, true, 2, 10000);
        if (level < 0 || rated.Level() == level) return attempts;
    }
}

void BM_Generate(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    TSU99Table puzzle, rated;
    puzzle.SetGeometry(n, 0);
    TRandomSource random(12345);
    int attempts = 0;
    for (auto _ : state)
        attempts += MakePuzzle(puzzle, rated, random, level);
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
