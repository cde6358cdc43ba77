// Full repaints of the board into an image, the cost of one frame.
#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "board/TSudoku9x9.h"

namespace {

// A 16 x 16 board with a few values and candidates listed in every other
// cell, optionally showing a step of its log.
void FillBoard(TSudoku9x9& ABoard, int ASide, bool ALogView) {
    TSU99Table& root = ABoard.RootTable();
    root.SetGeometry(16, 4);
    // Row 5i mod 16 reaches each row once as i runs from 0 to 15, since 5 and 16 share no factor.
    // So each row and column gets exactly one given, and the values are 1 to 16.
    for (int i = 0; i < 16; ++i)
        root.GetCell(i, (i * 5) % 16)->SetValue(i % 16 + 1);
    // The play grid is a child of the root, because SetTable throws for a grid outside the board's
    // own tree.
    TSU99Table& play = TSU99Table::CreateChild(root);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 16; ++y)
            if (play.GetCell(x, y)->GetBinValue() == 0)
                play.GetCell(x, y)->SetPossible(0xFFFF & ~(1u << ((x + y) % 16)));
    play.AddSolveState(TStepCode::SolveStart);
    play.GetCell(3, 3)->SetPossible(0x00F0);
    // Two solve states, so log index 1 is in range: SetVisibleOperation ignores any index at or
    // past SolveStateCount.
    play.AddSolveState(TStepCode::EliminateInCol);
    ABoard.SetTable(&play);
    ABoard.SetDrawDetails(TBoardDrawDetails::ddPossible);
    ABoard.SetVisibleOperation(ALogView ? 1 : -1);
    ABoard.SetSelectedCell(play.GetCell(5, 5));
    ABoard.resize(ASide, ASide);
}

void BM_Repaint16x16(benchmark::State& AState) {
    TSudoku9x9 board;
    FillBoard(board, static_cast<int>(AState.range(0)), AState.range(1) != 0);
    QImage image(board.size(), QImage::Format_RGB32);
    for (auto _ : AState) {
        board.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Repaint16x16)
    ->ArgsProduct({{371, 800}, {0, 1}})
    ->ArgNames({"side", "logview"})
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Uses the offscreen platform unless the caller chose one, so the widget renders without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
