#include "solver/Hint.h"

#include "model/Bits.h"
#include "solver/Rating.h"

namespace {

// The solve starts from the values alone, so a step may repeat what the
// user has done by hand: only a value not yet placed, or a candidate the
// user still has, is news.
bool IsNews(const TSU99Table& AGrid, const TPoint& ACell, uint16_t ABefore, uint16_t AAfter,
            bool APlacementsOnly) {
    const TSUCell& cell = *AGrid.GetCell(ACell.X, ACell.Y);
    if (APlacementsOnly) return BitCount(AAfter) == 1 && cell.GetBinValue() == 0;
    return (cell.GetPossible() & ABefore & ~AAfter) != 0;
}

} // namespace

std::optional<THint> FirstHint(const TSU99Table& AGrid, bool APlacementsOnly, TLanguage ALanguage,
                               uint32_t ATimeLimit) {
    TSU99Table copy;
    RateCopy(AGrid, copy, false, 1, ATimeLimit);
    for (int i = 0; i < copy.SolveStateCount(); ++i) {
        const TSUSolveStateTable& step = copy.GetSolveState(i);
        const TPossibleBinMasks& before = copy.GetSolveState(i == 0 ? 0 : i - 1).Masks;
        TStepExplanation explanation = ExplainStep(step, before, copy.InsideTableWidth(), ALanguage);
        if (!explanation.Changes || explanation.Guess) continue;
        for (const TPoint& cell : explanation.Changed)
            if (IsNews(AGrid, cell, before[cell.X][cell.Y], step.Masks[cell.X][cell.Y], APlacementsOnly))
                return THint{std::move(explanation), cell};
    }
    return std::nullopt;
}
