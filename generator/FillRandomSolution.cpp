#include <chrono>
#include <thread>

#include "solver/CandidatePropagation.h"
#include "generator/Generator.h"
#include "model/Sudoku.h"

namespace {

void Pause(bool AYieldProcessor, int AMilliseconds) {
    if (AYieldProcessor) std::this_thread::sleep_for(std::chrono::milliseconds(AMilliseconds));
}

// Runs the cheap techniques until a whole pass changes nothing, after ACell
// got the value AValue. Where the propagation on bare masks ends as they do
// (CandidatePropagation.h) it stands in for them and costs far less.
// Anywhere else the techniques run themselves, so that a contradiction
// leaves the grid as they leave it. True when the propagation stood in: it
// then holds the grid, and the next placement can start from it (AHolds)
// instead of loading the grid again.
bool SettleAfterPlacement(TSU99Table& ATable, TCandidatePropagation& APropagation, int ACell, uint16_t AValue,
                          bool AHolds) {
    if (AHolds)
        APropagation.Remove(ACell, static_cast<uint16_t>(~AValue));
    else
        APropagation.Load(ATable, false);
    APropagation.Propagate();
    if (APropagation.EndsAsTheTechniques()) {
        APropagation.Store(ATable);
        return true;
    }
    while (!(ATable.EliminateInRows() && ATable.EliminateInCols() && ATable.EliminateInSquares() &&
             ATable.SolveHiddenSingles() && ATable.SolvePointing(true) && ATable.SolvePointing(false) &&
             ATable.SolveClaiming(true) && ATable.SolveClaiming(false))) {
    }
    return false;
}

} // namespace

template <typename TRandom> void TSU99Table::FillRandomSolution(bool AYieldProcessor, TRandom& ARandom) {
    const int n = ColCount();
    const int w = InsideTableWidth();
    const int h = InsideTableHeight();
    std::vector<int> candidates;
    TPointArray points;
    TCandidatePropagation propagation(n, w);
    for (;;) {
        Clear();
        // One seed per row, column and square, so seeds never conflict; the
        // value n is never drawn for a seed.
        for (int i = 0; i < n; ++i)
            GetCell(i, h * (i % w) + i / w)->SetBinValue(ValueToBin(ARandom.Uniform(1, n - 1)));
        try {
            for (const auto& row : FRows)
                row->EliminateSolvedValues(points);
            for (const auto& col : FCols)
                col->EliminateSolvedValues(points);
            for (const auto& square : FSquares)
                square->EliminateSolvedValues(points);
        } catch (const EPossibleBinMaskError&) {
            // Seeds whose eliminations already contradict: start afresh.
            Pause(AYieldProcessor, 5);
            continue;
        }
        ARandom.Reseed();

        bool attemptFailed = false;
        // Whether the propagation holds the grid as it is.
        bool propagationHolds = false;
        for (int k = n * n - 1; k >= 0 && !attemptFailed; --k) {
            TSUCell* cell = GetCell(k % n, k / n);
            if (cell->GetBinValue() != 0) continue;
            cell->GetPossibleValues(candidates);
            bool placed = false;
            while (!placed && !candidates.empty()) {
                const int j = ARandom.Uniform(0, static_cast<int>(candidates.size()) - 1);
                cell->SetValue(candidates[j]);
                try {
                    propagationHolds = SettleAfterPlacement(*this, propagation, k, ValueToBin(candidates[j]),
                                                            propagationHolds);
                    placed = true;
                } catch (const EPossibleBinMaskError&) {
                    // Values forced by the failed choice stay; only open cells
                    // get their candidates back before the next try.
                    propagationHolds = false;
                    candidates.erase(candidates.begin() + j);
                    if (!candidates.empty()) ResetCandidates();
                }
            }
            if (!placed) {
                attemptFailed = true;
                break;
            }
            if (IsSolved(false)) return;
            Pause(AYieldProcessor, 2);
        }
        if (!attemptFailed) return; // the caller checks whether the grid came out solved
        Pause(AYieldProcessor, 5);
    }
}

template void TSU99Table::FillRandomSolution(bool AYieldProcessor, TRandomSource& ARandom);
