// Drawing the print PDF: one page of a 16 x 16 puzzle must stay well under
// 100 ms so a print request never holds the server back.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "generator/RandomSource.h"
#include "server/print/PrintAnswer.h"

namespace {

// AColCount x AColCount puzzles as the generator thins them, fixed seeds.
std::vector<std::string> Puzzles(int AColCount, int AWidth, int ACount) {
    std::vector<std::string> masks;
    TRandomSource random(7);
    for (int i = 0; i < ACount; ++i) {
        TSU99Table table;
        table.SetGeometry(AColCount, AWidth);
        table.FillRandomSolution(false, random);
        table.Generate(TSymmetries{1}, false, random);
        masks.push_back(table.GetMaskString());
    }
    return masks;
}

std::vector<TPrintedPuzzle> Solved(const std::vector<std::string>& AMasks, int AColCount, int AWidth) {
    std::vector<TPrintedPuzzle> puzzles;
    for (const std::string& masks : AMasks)
        puzzles.push_back(SolveForPrint(AColCount, AWidth, masks, 10000));
    return puzzles;
}

// Drawing only: both pages of pp puzzles (range 0) of 16 x 16.
void BM_Draw16x16(benchmark::State& AState) {
    const int pp = static_cast<int>(AState.range(0));
    const std::vector<TPrintedPuzzle> puzzles = Solved(Puzzles(16, 4, pp), 16, 4);
    for (auto _ : AState)
        benchmark::DoNotOptimize(DrawPrintPdf(puzzles, pp, 3, TPaper::A4));
}
BENCHMARK(BM_Draw16x16)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// The whole answer once the request is checked: solve, then draw.
void BM_RenderPrintRequest(benchmark::State& AState) {
    const int n = static_cast<int>(AState.range(0));
    const int pp = static_cast<int>(AState.range(1));
    const int width = n == 16 ? 4 : 3;
    std::vector<std::string> masks = Puzzles(n, width, pp);
    const TPrintRequest request{pp, 3, n, width, masks[0]};
    masks.erase(masks.begin());
    for (auto _ : AState)
        benchmark::DoNotOptimize(RenderPrintRequest(request, masks, TPaper::A4));
}
BENCHMARK(BM_RenderPrintRequest)->Args({9, 4})->Args({16, 1})->Args({16, 4})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
