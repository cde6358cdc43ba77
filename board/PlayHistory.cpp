/*
 * Turns grid masks into undo steps and keeps them in a bounded list. GridMasks is taken before and
 * after an action, MaskDifference compares the two, and Record stores the result. Undo or Redo
 * hands a step back, and ApplyStep lays it into the table. FPosition counts the steps done; the
 * steps after it can be redone until the next Record drops them.
 */
#include "board/PlayHistory.h"

TPossibleBinMasks GridMasks(const TSU99Table& ATable) {
    const int n = ATable.ColCount();
    TPossibleBinMasks masks(n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) masks[x][y] = ATable.GetCell(x, y)->GetPossible();
    return masks;
}

TPlayStep MaskDifference(const TPossibleBinMasks& ABefore, const TPossibleBinMasks& AAfter) {
    TPlayStep step;
    // A grid rebuilt in between has no cell-by-cell difference to record.
    if (ABefore.size() != AAfter.size()) return step;
    // One size bounds both loops, so the grid is taken as square.
    for (int x = 0; x < ABefore.size(); ++x)
        for (int y = 0; y < ABefore.size(); ++y)
            if (ABefore[x][y] != AAfter[x][y]) step.push_back({x, y, ABefore[x][y], AAfter[x][y]});
    return step;
}

void ApplyStep(TSU99Table& ATable, const TPlayStep& AStep, bool AForward) {
    for (const TCellChange& change : AStep) {
        if (change.X < 0 || change.Y < 0 || change.X >= ATable.ColCount() || change.Y >= ATable.RowCount())
            continue;
        // An emptied cell was recorded as the user left it; it comes back so.
        ATable.GetCell(change.X, change.Y)->TrySetPossible(AForward ? change.After : change.Before);
    }
}

void TPlayHistory::Record(TPlayStep AStep) {
    if (AStep.empty()) return;
    FSteps.resize(FPosition);
    FSteps.push_back(std::move(AStep));
    ++FPosition;
    // With all 5000 steps done, a new one makes FPosition 5001. The oldest step is erased and
    // FPosition returns to 5000.
    if (FPosition > MaxSteps) {
        FSteps.erase(FSteps.begin(), FSteps.begin() + (FPosition - MaxSteps));
        FPosition = MaxSteps;
    }
}

const TPlayStep* TPlayHistory::Undo() {
    if (!CanUndo()) return nullptr;
    // With 3 steps done, Undo returns step index 2 and leaves 2 done; Redo then returns that same
    // step.
    return &FSteps[--FPosition];
}

const TPlayStep* TPlayHistory::Redo() {
    if (!CanRedo()) return nullptr;
    return &FSteps[FPosition++];
}

void TPlayHistory::Clear() {
    FSteps.clear();
    FPosition = 0;
}

bool TPlayHistory::Restore(std::vector<TPlayStep> ASteps, int APosition) {
    if (APosition < 0 || APosition > static_cast<int>(ASteps.size())) return false;
    FSteps = std::move(ASteps);
    FPosition = APosition;
    return true;
}
