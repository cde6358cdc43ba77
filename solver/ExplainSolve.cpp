// A whole solve in sentences: the log of the rated grid, then its branch
// children depth first, and the level with the figures behind it.
#include "model/StepCodes.h"
#include "solver/Explain.h"
#include "solver/ExplainWords.h"
#include "solver/LevelScore.h"

namespace {

class TSolveWalk {
public:
    TSolveWalk(const TSU99Table& ARated, TLanguage ALanguage, std::vector<std::string>& ALines)
        : FLanguage(ALanguage), FWords(ALanguage, ARated.ColCount(), ARated.InsideTableWidth()),
          FLines(ALines) {}

    // The entries of ATable's log from AFrom on (the ones before came with
    // the copy of its parent), then its children.
    void Walk(const TSU99Table& ATable, int AFrom, int ADepth) {
        const std::string indent(static_cast<size_t>(2 * ADepth), ' ');
        for (int i = AFrom; i < ATable.SolveStateCount(); ++i) {
            const TSUSolveStateTable& step = ATable.GetSolveState(i);
            const TPossibleBinMasks& before = ATable.GetSolveState(i > 0 ? i - 1 : 0).Masks;
            FLines.push_back(indent +
                             ExplainStep(step, before, ATable.InsideTableWidth(), FLanguage).Sentence);
        }
        if (!Finished(ATable))
            FLines.push_back(indent + Fill(FWords.Say().Stuck, {std::to_string(ATable.EmptyCellCount())}));
        for (int c = 0; c < ATable.ChildCount(); ++c)
            Guess(*ATable.GetChild(c), ATable.SolveStateCount(), ADepth + 1);
    }

private:
    static bool Finished(const TSU99Table& ATable) {
        const int count = ATable.SolveStateCount();
        if (count == 0) return false;
        const auto last = ATable.GetSolveStateCode(count - 1);
        return last == TStepCode::Solved || last == TStepCode::Contradiction;
    }

    // A child's log goes on from its parent's with a branch entry, then the
    // start entry that shows the value tried.
    void Guess(const TSU99Table& AChild, int AFrom, int ADepth) {
        if (AFrom + 1 >= AChild.SolveStateCount()) {
            Walk(AChild, AFrom, ADepth);
            return;
        }
        const TSUSolveStateTable& start = AChild.GetSolveState(AFrom + 1);
        const TStepExplanation guess =
            ExplainStep(start, AChild.GetSolveState(AFrom).Masks, AChild.InsideTableWidth(), FLanguage);
        if (!guess.Guess) {
            Walk(AChild, AFrom, ADepth);
            return;
        }
        const TPoint cell = guess.Changed.front();
        const int outcome =
            AChild.IsSolved(false) ? 0
            : AChild.GetSolveStateCode(AChild.SolveStateCount() - 1) ==
                    TStepCode::Contradiction
                ? 1
            : AChild.ChildCount() > 0 ? 2
                                      : 3;
        FLines.push_back(
            std::string(static_cast<size_t>(2 * ADepth - 2), ' ') +
            Fill(FWords.Say().GuessOutcome, {FWords.Value(SolvedValue(start.Masks, cell)), FWords.Cell(cell),
                                             FWords.Say().Outcomes[outcome]}));
        Walk(AChild, AFrom + 2, ADepth);
    }

    TLanguage FLanguage;
    TExplainWords FWords;
    std::vector<std::string>& FLines;
};

std::string Signed(int AValue) {
    std::string text = std::to_string(AValue);
    if (AValue >= 0) text.insert(0, 1, '+');
    return text;
}

} // namespace

std::vector<std::string> ExplainSolve(const TSU99Table& ARated, TLanguage ALanguage) {
    std::vector<std::string> lines;
    TSolveWalk(ARated, ALanguage, lines).Walk(ARated, 0, 0);
    return lines;
}

std::string ExplainLevel(const TSU99Table& ATable, TLanguage ALanguage) {
    const TLevelScore score = ScoreLevel(ATable);
    const TPhrases& say = TExplainWords(ALanguage, ATable.ColCount(), ATable.InsideTableWidth()).Say();
    const auto count = [&](TStepCode ACode) { return score.Count[StepCodeNumber(ACode)]; };
    // Open cells and log entries always count; the other terms when a step
    // of their kind was taken.
    const struct {
        int Count;
        int Term;
    } terms[8] = {
        {score.Empty, score.EmptyTerm},
        {score.Entries, score.EntriesTerm},
        {count(TStepCode::PointingRow) + count(TStepCode::PointingCol), score.PointingTerm},
        {count(TStepCode::ClaimingRow) + count(TStepCode::ClaimingCol), score.ClaimingTerm},
        {count(TStepCode::HiddenSingleInSquare), score.SinglesTerms[0]},
        {count(TStepCode::HiddenSingleInRow), score.SinglesTerms[1]},
        {count(TStepCode::HiddenSingleInCol), score.SinglesTerms[2]},
        {count(TStepCode::NakedSubset), score.NakedSubsetTerm},
    };
    std::string list;
    for (size_t i = 0; i < 8; ++i) {
        if (i >= 2 && terms[i].Count == 0) continue;
        AppendItem(list, ", ", Fill(say.Terms[i], {std::to_string(terms[i].Count), Signed(terms[i].Term)}));
    }
    const char* name = LevelName(score.Level, ALanguage);
    return Fill(say.LevelLine, {name, std::to_string(score.Score), list,
                                Fill(say.Rules[static_cast<size_t>(score.Rule)], {name})});
}

std::optional<std::string> DescribeRepeatedValue(const TSU99Table& ATable, TLanguage ALanguage) {
    // IsValid answers the same question without naming the repeat; most
    // grids have none, and naming one walks every unit through its words.
    if (ATable.IsValid()) return std::nullopt;
    const int n = ATable.ColCount();
    TPossibleBinMasks masks(n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            masks[x][y] = ATable.GetCell(x, y)->GetPossible();
    return RepeatedValue(masks, TExplainWords(ALanguage, n, ATable.InsideTableWidth()));
}
