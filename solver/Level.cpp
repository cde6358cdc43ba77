// The difficulty level, scored from the step log of a solve.
#include <array>

#include "model/Table.h"

uint8_t TSU99Table::Level() const {
    std::array<int, 18> count{};
    for (const TSUSolveStateTable& state : FSolveStates)
        if (state.Code < count.size()) ++count[state.Code];
    const int empty = Root()->EmptyCellCount();
    const int entries = SolveStateCount();
    // Integer division truncates toward zero, as the weights assume: the
    // first term is -1 for a grid that logic finished.
    const int score = (empty - 30) / 30 + entries / 50 + 2 * count[8] + 2 * count[9] + 5 * count[10] +
                      5 * count[11] + count[5] / 4 + count[6] / 4 + count[7] / 4 + 5 * count[12];
    if (score > 25 || count[13] + count[14] + count[15] > 0) return 3;
    if (count[10] + count[11] > 0) return 2;
    if (score < 3) return 0;
    if (score > 8) return 2;
    return 1;
}
