#pragma once
// The undo history of a game: each step is what one action did to the cells
// of the grid being played, every changed cell with its mask before and after.
// A step is taken by comparing the grid's masks before and after the action,
// so a value, a clear, a candidate toggle, a fill and the clean-up a placed
// value sets off are recorded alike.
#include <cstdint>
#include <vector>

#include "model/Table.h"

struct TCellChange {
    int X = 0;
    int Y = 0;
    uint16_t Before = 0;
    uint16_t After = 0;
    bool operator==(const TCellChange&) const = default;
};
using TPlayStep = std::vector<TCellChange>;

// Every cell's candidates as GetPossible reads them.
TPossibleBinMasks GridMasks(const TSU99Table& ATable);
// The cells whose masks differ, column by column.
TPlayStep MaskDifference(const TPossibleBinMasks& ABefore, const TPossibleBinMasks& AAfter);
// Lays each change's Before (AForward false) or After mask into ATable; an
// empty mask is stored as it was recorded, without raising. Changes outside
// the grid are skipped.
void ApplyStep(TSU99Table& ATable, const TPlayStep& AStep, bool AForward);

class TPlayHistory {
public:
    // The oldest steps go beyond this many, so that a long game keeps a
    // saved file of a few hundred kilobytes at most.
    static constexpr int MaxSteps = 5000;

    // A new step drops whatever could have been redone.
    void Record(TPlayStep AStep);
    bool CanUndo() const { return FPosition > 0; }
    bool CanRedo() const { return FPosition < static_cast<int>(FSteps.size()); }
    // The step to take back (then lay its Before masks), or nullptr.
    const TPlayStep* Undo();
    // The step to do again (then lay its After masks), or nullptr.
    const TPlayStep* Redo();
    void Clear();

    // For saving and restoring: the steps and how many of them are done.
    const std::vector<TPlayStep>& Steps() const { return FSteps; }
    int Position() const { return FPosition; }
    // False, and nothing changed, when APosition is outside 0..steps.
    bool Restore(std::vector<TPlayStep> ASteps, int APosition);

private:
    std::vector<TPlayStep> FSteps;
    int FPosition = 0;
};
