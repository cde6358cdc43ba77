// The difficulty level, scored from the step log of a solve.
#include <array>

#include "model/Table.h"

uint8_t TSU99Table::Level() const {
    std::array<int, StepCodeCount> count{};
    for (const TSUSolveStateTable& state : FSolveStates)
        if (StepCodeNumber(state.Code) < count.size()) ++count[StepCodeNumber(state.Code)];
    const auto times = [&count](TStepCode ACode) { return count[StepCodeNumber(ACode)]; };
    const int empty = Root()->EmptyCellCount();
    const int entries = SolveStateCount();
    // Integer division truncates toward zero, as the weights assume: the
    // first term is -1 for a grid that logic finished.
    const int score = (empty - 30) / 30 + entries / 50 + 2 * times(TStepCode::PointingRow) +
                      2 * times(TStepCode::PointingCol) + 5 * times(TStepCode::ClaimingRow) +
                      5 * times(TStepCode::ClaimingCol) + times(TStepCode::HiddenSingleInSquare) / 4 +
                      times(TStepCode::HiddenSingleInRow) / 4 + times(TStepCode::HiddenSingleInCol) / 4 +
                      5 * times(TStepCode::NakedSubset);
    if (score > 25 ||
        times(TStepCode::HiddenSubset) + times(TStepCode::XWing) + times(TStepCode::Unused15) > 0)
        return 3;
    if (times(TStepCode::ClaimingRow) + times(TStepCode::ClaimingCol) > 0) return 2;
    if (score < 3) return 0;
    if (score > 8) return 2;
    return 1;
}
