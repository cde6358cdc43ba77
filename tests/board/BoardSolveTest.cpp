/*
 * Checks that solving leaves the played grid untouched and hangs exactly one solved copy under it,
 * both with and without branching. Masks snapshots each cell's candidate mask, column by column,
 * so the grid can be compared before and after each run.
 */
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "model/Tick.h"

namespace {

const std::vector<std::string> Puzzle = {
    "53..7....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1",
    "7...2...6", ".6....28.", "...419..5", "....8..79",
};

std::vector<uint16_t> Masks(const TSU99Table& ATable) {
    std::vector<uint16_t> masks;
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y)
            masks.push_back(ATable.GetCell(x, y)->FPossible);
    return masks;
}

// Solve works on a copy hung under Table; Table keeps its cells, and an
// earlier result is dropped first.
TEST(BoardSolve, SolvesACopyAsTheOnlyChildOfTable) {
    auto board = MakeBoard(9, 3, {371, 371}, Puzzle);
    TSU99Table& play = *board->Table();
    play.GetCell(2, 0)->SetPossible(0x00C); // a noted candidate pair, 3 or 4
    play.FTimeLimit = 3000;
    play.AddSolveState(TStepCode::SolveStart);
    const std::vector<uint16_t> before = Masks(play);
    for (bool branch : {false, true}) {
        SCOPED_TRACE(branch ? "with branching" : "without branching");
        const uint32_t start = GetTickCount();
        board->Solve(branch, 1, 7);
        EXPECT_EQ(board->Table(), &play);
        EXPECT_EQ(Masks(play), before);
        EXPECT_EQ(play.SolveStateCount(), 1);
        ASSERT_EQ(play.ChildCount(), 1);
        const TSU99Table& child = *play.GetChild(0);
        EXPECT_EQ(child.FTimeLimit, 3000u);
        // The differences are unsigned, measured from start, so the copy's start tick must fall
        // between start and now even if the tick counter wraps in between.
        EXPECT_LE(child.FStartTick - start, GetTickCount() - start);
        EXPECT_TRUE(child.IsSolved(true));
        // 4 is one of the noted pair 3 or 4, so the copy's solution fits the candidates left in
        // the played grid.
        EXPECT_EQ(child.GetCell(2, 0)->GetValue(), 4);
        EXPECT_TRUE(child.IsCompatible(play));
    }
}

} // namespace
