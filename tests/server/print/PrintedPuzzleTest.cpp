#include <gtest/gtest.h>

#include "PrintFixtures.h"
#include "server/print/PrintedPuzzle.h"

namespace {

std::string Values(const TSU99Table& ATable) {
    std::string text;
    for (int y = 0; y < ATable.RowCount(); ++y)
        for (int x = 0; x < ATable.ColCount(); ++x)
            text += ATable.GetCell(x, y)->GetText();
    return text;
}

} // namespace

TEST(PrintedPuzzle, CountsTheSolutions) {
    const auto all = [](int, int) { return true; };
    // One empty cell per row, at a different column each time: one solution.
    const auto diagonal9 = [](int x, int y) { return x == (2 * y) % 9; };
    const auto diagonal16 = [](int x, int y) { return x == (3 * y) % 16; };
    // Four givens that leave cell (2, 0) of a 4 x 4 grid no value: 1 and 2
    // in its row, 3 in its square, 4 in its column.
    std::string stuck = PatternMasks(4, 2, all);
    for (const auto& [x, y, field] :
         {std::tuple{0, 0, "0001"}, {1, 0, "0002"}, {3, 1, "0004"}, {2, 2, "0008"}})
        stuck.replace(static_cast<size_t>(4 * (4 * x + y)), 4, field);
    // Telling an empty 16 x 16 grid has two solutions takes far longer than
    // a millisecond, so a budget of none always runs out first.
    const struct {
        int ColCount, Width;
        std::string Masks;
        uint32_t TimeLimit;
        TSolutionCount Count;
    } cases[] = {
        {9, 3, PatternMasks(9, 3, diagonal9), 10000, TSolutionCount::One},
        {16, 4, PatternMasks(16, 4, diagonal16), 10000, TSolutionCount::One},
        {6, 2, PatternMasks(6, 2, all), 10000, TSolutionCount::Several},
        {9, 3, PatternMasks(9, 3, all), 10000, TSolutionCount::Several},
        {4, 2, stuck, 10000, TSolutionCount::None},
        {16, 4, PatternMasks(16, 4, all), 0, TSolutionCount::Unknown},
    };
    for (const auto& c : cases) {
        const TPrintedPuzzle printed = SolveForPrint(c.ColCount, c.Width, c.Masks, c.TimeLimit);
        EXPECT_EQ(printed.Count, c.Count) << c.Masks;
        EXPECT_EQ(printed.Solution != nullptr, c.Count == TSolutionCount::One);
        if (printed.Solution) {
            EXPECT_EQ(Values(*printed.Solution),
                      ReadingOrder(c.ColCount, c.Width, [](int, int) { return true; }));
        }
    }
}

TEST(PrintedPuzzle, PrintsOnlyTheGivens) {
    // Cells with a few candidates left are as empty on paper as the others.
    std::string masks = PatternMasks(9, 3, [](int x, int) { return x < 3; });
    masks.replace(4 * (9 * 1 + 4), 4, "0011");
    const TPrintedPuzzle printed = SolveForPrint(9, 3, masks, 10000);
    EXPECT_EQ(Values(*printed.Puzzle).substr(0, 9),
              "..." + ReadingOrder(9, 3, [](int x, int y) { return y == 0 && x >= 3; }));
    EXPECT_EQ(printed.Puzzle->GetCell(1, 4)->GetPossible(), 0x1FF);
}
