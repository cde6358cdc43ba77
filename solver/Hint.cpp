#include "solver/Hint.h"

#include "model/Bits.h"
#include "solver/ExplainWords.h"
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

// The values the user has placed in the row, column and square of ACell.
uint16_t PeerValues(const TSU99Table& AGrid, const TPoint& ACell) {
    const TSUCell& cell = *AGrid.GetCell(ACell.X, ACell.Y);
    uint16_t held = 0;
    for (int i = 0; i < 3; ++i) {
        const TSUEntity& group = *cell.GetEntity(i);
        for (int k = 0; k < group.GetCellCount(); ++k)
            if (group.GetCell(k) != &cell) held |= group.GetCell(k)->GetBinValue();
    }
    return held;
}

// A step that places a value where the user's own values already rule out
// every other one reads best as that plain fact, whatever pass of the solve
// found it first.
void PreferNakedSingle(const TSU99Table& AGrid, THint& AHint, uint16_t AAfter, TLanguage ALanguage) {
    if (BitCount(AAfter) != 1) return;
    const uint16_t all = AllValuesMask(AGrid.ColCount());
    if ((PeerValues(AGrid, AHint.Cell) | AAfter) != all) return;
    const TExplainWords words(ALanguage, AGrid.ColCount(), AGrid.InsideTableWidth());
    AHint.Step.Sentence = Fill(words.Say().NakedSingleHint,
                               {words.Say().NakedNames[0], words.Cell(AHint.Cell), words.Values(AAfter)});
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
            if (IsNews(AGrid, cell, before[cell.X][cell.Y], step.Masks[cell.X][cell.Y], APlacementsOnly)) {
                THint hint{std::move(explanation), cell};
                PreferNakedSingle(AGrid, hint, step.Masks[cell.X][cell.Y], ALanguage);
                return hint;
            }
    }
    return std::nullopt;
}
