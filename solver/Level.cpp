// The difficulty level, scored from the step log of a solve.
#include "solver/LevelScore.h"

TLevelScore ScoreLevel(const TSU99Table& ATable) {
    TLevelScore s;
    for (int i = 0; i < ATable.SolveStateCount(); ++i) {
        const auto code = StepCodeNumber(ATable.GetSolveStateCode(i));
        // A code number outside the Count array is left uncounted.
        if (code < s.Count.size()) ++s.Count[code];
    }
    const auto count = [&](TStepCode ACode) { return s.Count[StepCodeNumber(ACode)]; };
    s.Empty = ATable.Root()->EmptyCellCount();
    s.Entries = ATable.SolveStateCount();
    // Integer division truncates toward zero, as the weights assume: the
    // first term is -1 for a grid that logic finished.
    s.EmptyTerm = (s.Empty - 30) / 30;
    s.EntriesTerm = s.Entries / 50;
    s.PointingTerm = 2 * (count(TStepCode::PointingRow) + count(TStepCode::PointingCol));
    s.ClaimingTerm = 5 * (count(TStepCode::ClaimingRow) + count(TStepCode::ClaimingCol));
    s.SinglesTerms = {count(TStepCode::HiddenSingleInSquare) / 4, count(TStepCode::HiddenSingleInRow) / 4,
                      count(TStepCode::HiddenSingleInCol) / 4};
    s.NakedSubsetTerm = 5 * count(TStepCode::NakedSubset);
    // For example, 0 empty cells, 120 entries, 3 pointing steps and 9 hidden singles in squares
    // give -1 + 2 + 6 + 2 = 9.
    s.Score = s.EmptyTerm + s.EntriesTerm + s.PointingTerm + s.ClaimingTerm + s.SinglesTerms[0] +
              s.SinglesTerms[1] + s.SinglesTerms[2] + s.NakedSubsetTerm;

    // Records which test chose the level alongside the level itself, so the returned score can
    // explain the answer.
    const auto decide = [&](TLevelRule ARule, uint8_t ALevel) {
        s.Rule = ARule;
        s.Level = ALevel;
        return s;
    };
    // The tests run in TLevelRule order, and the first that matches decides. The example score of
    // 9 reaches the ScoreOver8 test and becomes level 2 unless a subset, X-wing or claiming step
    // comes first.
    if (s.Score > 25) return decide(TLevelRule::ScoreOver25, 3);
    if (count(TStepCode::HiddenSubset) + count(TStepCode::XWing) + count(TStepCode::Unused15) > 0)
        return decide(TLevelRule::HiddenSubsetOrXWing, 3);
    // This test comes before the low-score test, so any claiming step gives level 2 even when the
    // score is under 3.
    if (s.ClaimingTerm > 0) return decide(TLevelRule::Claiming, 2);
    if (s.Score < 3) return decide(TLevelRule::ScoreUnder3, 0);
    if (s.Score > 8) return decide(TLevelRule::ScoreOver8, 2);
    return decide(TLevelRule::ScoreFrom3To8, 1);
}

// Only the level is kept from the full scoring.
uint8_t TSU99Table::Level() const {
    return ScoreLevel(*this).Level;
}
