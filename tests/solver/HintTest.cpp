// The hint of the core: the first step of logic that moves a grid on.
#include <gtest/gtest.h>

#include "Grids.h"
#include "solver/Hint.h"

namespace {

struct TCase {
    const char* Name;
    std::string Rows;
    std::vector<TCellMask> Crossed; // candidates the user crossed out by hand
    bool PlacementsOnly;
    std::optional<TPoint> Cell; // the first cell the hint changes; nothing: no hint
    const char* Start;
};

TEST(HintTest, FirstStepThatPlacesOrRemoves) {
    const TCase cases[] = {
        // Rows go first and only narrow cells; column 1 then leaves r3c1 = 2 and
        // r4c1 = 4, the first cells to be solved.
        {"placement wanted", "12..34....1....2", {}, true, TPoint{0, 2}, "Elimination in column 1"},
        {"crossing out is enough", "12..34....1....2", {}, false, TPoint{2, 0}, "Elimination in row 1"},
        // What row 1 would cross out is done already, and half of row 2's.
        {"crossed out by hand",
         "12..34....1....2",
         {{2, 0, Bits({3, 4})}, {3, 0, Bits({3, 4})}, {2, 1, Bits({1, 2})}},
         false,
         TPoint{3, 1},
         "Elimination in row 2"},
        // Row 1 holds every value but 4: said as the plain fact, whichever
        // elimination pass found it.
        {"naked single",
         "123.............",
         {},
         true,
         TPoint{3, 0},
         "Naked single: r1c4 can only be 4, since its row, column and square hold every other value."},
        {"complete grid", "1234341221434321", {}, false, std::nullopt, ""},
        {"empty grid: nothing without a guess", "................", {}, false, std::nullopt, ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table grid;
        SetGrid(grid, 4, 2, c.Rows);
        for (const TCellMask& cell : c.Crossed)
            grid.GetCell(cell.X, cell.Y)->SetPossible(cell.Mask);
        const std::optional<THint> hint = FirstHint(grid, c.PlacementsOnly, TLanguage::English, 5000);
        ASSERT_EQ(hint.has_value(), c.Cell.has_value());
        if (hint) {
            EXPECT_EQ(hint->Cell, *c.Cell);
            EXPECT_EQ(hint->Step.Sentence.rfind(c.Start, 0), 0u) << hint->Step.Sentence;
        }
        EXPECT_EQ(grid.SolveStateCount(), 0); // the grid itself is left alone
    }
}

TEST(HintTest, NakedSingleInFrench) {
    TSU99Table grid;
    SetGrid(grid, 4, 2, "1.......3.......");
    grid.GetCell(1, 1)->SetValue(2);
    const std::optional<THint> hint = FirstHint(grid, true, TLanguage::French, 5000);
    ASSERT_TRUE(hint.has_value());
    EXPECT_EQ(hint->Cell, (TPoint{0, 1}));
    EXPECT_EQ(hint->Step.Sentence,
              "Singleton nu : L2C1 ne peut être que 4, car sa ligne, sa colonne et son bloc "
              "contiennent toutes les autres valeurs.");
}

} // namespace
