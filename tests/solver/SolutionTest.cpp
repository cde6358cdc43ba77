// A grid being filled in, compared with the solution of its puzzle.
#include <gtest/gtest.h>

#include "Grids.h"
#include "solver/Rating.h"
#include "solver/Solution.h"

namespace {

// The 4 x 4 solution every case is compared with; with squares 2 wide, each row, column and square
// holds 1 to 4 once.
const std::string Solved4 = "1234"
                            "3412"
                            "2143"
                            "4321";

struct TCase {
    const char* Name;
    std::string Rows;             // '.' leaves all candidates
    std::vector<TCellMask> Masks; // set after the rows
    std::optional<TPoint> Wrong;
    bool Matches;
};

TEST(SolutionTest, FirstWrongCellAndMatchOnGridsBeingFilledIn) {
    // Only a full, correct grid matches: open cells whose candidates hold the right value have no
    // wrong cell, yet still do not match.
    const TCase cases[] = {
        {"the solution itself", Solved4, {}, std::nullopt, true},
        {"open cells, right values", "1.3..4.2....4..1", {}, std::nullopt, false},
        {"right value among candidates", "....", {{2, 1, Bits({1, 3})}}, std::nullopt, false},
        // Reading order: row 1 comes before row 3, whatever the columns.
        {"two wrong values",
         "1234"
         "3421"
         "2143"
         "3321",
         {},
         TPoint{2, 1},
         false},
        {"right value crossed out", "....", {{3, 2, Bits({1, 2, 4})}}, TPoint{3, 2}, false},
        {"wrong value in a complete grid",
         "1234"
         "3412"
         "2143"
         "4312",
         {},
         TPoint{2, 3},
         false},
    };
    TSU99Table solution;
    SetGrid(solution, 4, 2, Solved4);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table grid;
        // Rows are padded with open cells to 16, so "...." leaves the whole grid open before the
        // masks are set.
        SetGrid(grid, 4, 2, c.Rows + std::string(16 - c.Rows.size(), '.'));
        for (const TCellMask& cell : c.Masks)
            grid.GetCell(cell.X, cell.Y)->SetPossible(cell.Mask);
        // For the crossed-out case, solution row 2 is "2143", so (3,2) needs 3, which Bits({1, 2,
        // 4}) lacks.
        EXPECT_EQ(FirstWrongCell(grid, solution), c.Wrong);
        EXPECT_EQ(MatchesSolution(grid, solution), c.Matches);
    }
}

TEST(SolutionTest, GridsOfAnotherSizeNeverMatch) {
    TSU99Table solution;
    SetGrid(solution, 4, 2, Solved4);
    TSU99Table other;
    other.SetGeometry(6, 2);
    // A grid of another size reports no wrong cell and still never matches.
    EXPECT_EQ(FirstWrongCell(other, solution), std::nullopt);
    EXPECT_FALSE(MatchesSolution(other, solution));
}

TEST(SolutionTest, FirstSolvedIsTheRatedGridOrTheBranchThatSolvedIt) {
    TSU99Table solved;
    SetGrid(solved, 4, 2, Solved4);
    EXPECT_EQ(FirstSolved(solved), &solved);

    TSU99Table open;
    SetGrid(open, 4, 2, "1.3..4.2....4..1");
    EXPECT_EQ(FirstSolved(open), nullptr);
    // deadEnd is left with its parent's open grid, so FirstSolved passes over it and returns the
    // later, solved child.
    TSU99Table& deadEnd = TSU99Table::CreateChild(open);
    deadEnd.Assign(&open);
    TSU99Table& branch = TSU99Table::CreateChild(open);
    SetGrid(branch, 4, 2, Solved4);
    EXPECT_EQ(FirstSolved(open), &branch);
}

} // namespace
