#include "solver/Hint.h"

#include "model/Bits.h"
#include "model/Exceptions.h"
#include "model/Tick.h"

namespace {

bool PlacesAValue(const TStepExplanation& AExplanation, const TPossibleBinMasks& AAfter) {
    // Changed lists the cells the step solved first.
    return !AExplanation.Changed.empty() &&
           BitCount(AAfter[AExplanation.Changed[0].X][AExplanation.Changed[0].Y]) == 1;
}

} // namespace

std::optional<TStepExplanation> FirstHint(const TSU99Table& AGrid, bool APlacementsOnly, TLanguage ALanguage,
                                          uint32_t ATimeLimit) {
    TSU99Table copy;
    copy.Assign(&AGrid);
    copy.ClearSolveStates();
    copy.FStartTick = GetTickCount();
    copy.FTimeLimit = ATimeLimit;
    try {
        copy.Solve(false, 1, 1, 0, nullptr);
    } catch (const EPossibleBinMaskError&) {
        // The user's candidates led to a contradiction; the steps before it
        // are still sound deductions from the grid as it is.
    }
    for (int i = 0; i < copy.SolveStateCount(); ++i) {
        const TSUSolveStateTable& step = copy.GetSolveState(i);
        const TPossibleBinMasks& before = copy.GetSolveState(i == 0 ? 0 : i - 1).Masks;
        TStepExplanation explanation = ExplainStep(step, before, copy.InsideTableWidth(), ALanguage);
        if (!explanation.Changes || explanation.Guess) continue;
        if (APlacementsOnly && !PlacesAValue(explanation, step.Masks)) continue;
        return explanation;
    }
    return std::nullopt;
}
