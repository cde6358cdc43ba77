// The hint of the core: the first step of logic that moves a grid on.
#include <gtest/gtest.h>

#include "Grids.h"
#include "solver/Hint.h"

namespace {

struct TCase {
    const char* Name;
    std::string Rows;
    bool PlacementsOnly;
    std::optional<TPoint> Cell; // the first cell the hint changes; nothing: no hint
    const char* Start;
};

TEST(HintTest, FirstStepThatPlacesOrRemoves) {
    const TCase cases[] = {
        // Rows go first and only narrow cells; column 1 then leaves r3c1 = 2 and
        // r4c1 = 4, the first cells to be solved.
        {"placement wanted", "12..34....1....2", true, TPoint{0, 2}, "Elimination in column 1"},
        {"crossing out is enough", "12..34....1....2", false, TPoint{2, 0}, "Elimination in row 1"},
        {"complete grid", "1234341221434321", false, std::nullopt, ""},
        {"empty grid: nothing without a guess", "................", false, std::nullopt, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table grid;
        SetGrid(grid, 4, 2, c.Rows);
        const std::vector<int> before = Codes(grid);
        const std::optional<TStepExplanation> hint =
            FirstHint(grid, c.PlacementsOnly, TLanguage::English, 5000);
        ASSERT_EQ(hint.has_value(), c.Cell.has_value());
        if (hint) {
            EXPECT_EQ(hint->Changed.front(), *c.Cell);
            EXPECT_EQ(hint->Sentence.rfind(c.Start, 0), 0u) << hint->Sentence;
        }
        EXPECT_EQ(grid.SolveStateCount(), 0); // the grid itself is left alone
    }
}

} // namespace
