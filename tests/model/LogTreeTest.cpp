/*
 * Tests how TSU99Table logs solve steps, copies itself, holds a tree of child grids and answers
 * solution queries. Log entries come from AddSolveState or from the BeginStep, AddStepPoints,
 * EndStep sequence, and each one snapshots every cell mask. CreateChild, Assign and AddChild build
 * and copy grids and decide which children and log parts survive. IsSolved, CountSolutions and
 * IsCompatible read the cells, and the first two also walk the children. A last test runs separate
 * grids on two threads.
 */
#include <gtest/gtest.h>

#include "model/Sudoku.h"

namespace {

// A complete valid 9 x 9 grid: row y, column x holds ((y*3 + y/3 + x) mod 9) + 1.
void FillSolved(TSU99Table& table) {
    // Worked values: cell (0,0) holds 1, cell (0,1) holds 4, and cell (0,3) holds (9 + 1) % 9 + 1
    // = 2.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            table.GetCell(x, y)->SetValue((y * 3 + y / 3 + x) % 9 + 1);
}

} // namespace

TEST(StepLog, AddSolveStateSnapshotsMasks) {
    TSU99Table table;
    table.GetCell(2, 7)->SetValue(6);
    // The entry keeps the code, the text, no points, and a copy of every mask as it stood when the
    // entry was written.
    table.AddSolveState(TStepCode::EliminateInSquare, "note");
    ASSERT_EQ(table.SolveStateCount(), 1);
    const TSUSolveStateTable& entry = table.GetSolveState(0);
    EXPECT_EQ(entry.Code, TStepCode::EliminateInSquare);
    EXPECT_EQ(entry.Text, "note");
    EXPECT_TRUE(entry.Points.empty());
    EXPECT_EQ(entry.Masks.size(), 9);
    // Masks are indexed [x][y], so the value 6 at (2,7) shows as its single bit 0x0020. The
    // mirrored cell (7,2) still holds all nine candidates.
    EXPECT_EQ(entry.Masks[2][7], 0x0020);
    EXPECT_EQ(entry.Masks[7][2], 0x01FF);
}

TEST(StepLog, StepProtocol) {
    TSU99Table table;
    table.BeginStep(TStepCode::EliminateInCol);
    // An empty point list is refused with false. A non-empty one is added to FCurrentState and
    // returns true.
    EXPECT_FALSE(table.AddStepPoints({}));
    EXPECT_TRUE(table.AddStepPoints({{1, 2}, {3, 4}}));
    EXPECT_EQ(table.FCurrentState.Points, (TPointArray{{1, 2}, {3, 4}}));
    // A step begun and never ended leaves no trace.
    table.BeginStep(TStepCode::EliminateInRow);
    EXPECT_TRUE(table.FCurrentState.Points.empty());
    // EndStep appends the state it is given to the log. Here that is FCurrentState, which carries
    // the second step's code and no points.
    table.EndStep(table.FCurrentState);
    ASSERT_EQ(table.SolveStateCount(), 1);
    EXPECT_EQ(table.GetSolveState(0).Code, TStepCode::EliminateInRow);
    EXPECT_TRUE(table.GetSolveState(0).Points.empty());

    table.BeginStep(TStepCode::HiddenSingleInSquare);
    // Duplicate points are kept as written, not merged.
    table.AddStepPoints({{8, 0}, {8, 0}});
    table.EndStep(table.FCurrentState);
    EXPECT_EQ(table.GetSolveState(1).Points, (TPointArray{{8, 0}, {8, 0}}));
    table.ClearSolveStates();
    EXPECT_EQ(table.SolveStateCount(), 0);
}

TEST(Copies, ChildIsAFullCopyOfItsParent) {
    TSU99Table parent;
    parent.SetGeometry(6, 3);
    parent.GetCell(1, 4)->SetValue(2);
    parent.FStartTick = 1234;
    parent.FTimeLimit = 777;
    for (const TStepCode code :
         {TStepCode::SolveStart, TStepCode::EliminateInRow, TStepCode::HiddenSingleInSquare}) {
        parent.BeginStep(code);
        // Using StepCodeNumber as the x of the point gives each entry different points, so the
        // per-entry comparison below can tell the entries apart.
        parent.AddStepPoints({{StepCodeNumber(code), 1}});
        parent.EndStep(parent.FCurrentState);
    }
    // Unlike the three steps above, this entry carries a text, which the child's copy must not
    // take over.
    parent.AddSolveState(TStepCode::EliminateInCol, "dropped");
    ASSERT_EQ(parent.GetSolveState(3).Text, "dropped");
    // The child gets the geometry, the masks, FStartTick, FTimeLimit and all four log entries
    // without their texts. It has no children of its own and is appended to the parent's child
    // list.
    TSU99Table& child = TSU99Table::CreateChild(parent);
    EXPECT_EQ(&child, parent.GetChild(parent.ChildCount() - 1));
    EXPECT_EQ(child.Parent(), &parent);
    EXPECT_EQ(child.ColCount(), 6);
    EXPECT_EQ(child.InsideTableWidth(), 3);
    EXPECT_EQ(child.GetMaskString(), parent.GetMaskString());
    EXPECT_EQ(child.FStartTick, 1234u);
    EXPECT_EQ(child.FTimeLimit, 777u);
    EXPECT_EQ(child.ChildCount(), 0);
    ASSERT_EQ(child.SolveStateCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(child.GetSolveState(i).Code, parent.GetSolveState(i).Code);
        EXPECT_EQ(child.GetSolveState(i).Masks, parent.GetSolveState(i).Masks);
        EXPECT_EQ(child.GetSolveState(i).Points, parent.GetSolveState(i).Points);
        EXPECT_EQ(child.GetSolveState(i).Text, "");
    }
    // With one level of nesting, Root is the parent itself.
    EXPECT_EQ(child.Root(), &parent);
}

TEST(Copies, AssignKeepsChildrenOnlyWithEqualGeometry) {
    TSU99Table target, same, other;
    other.SetGeometry(4, 2);
    TSU99Table::CreateChild(target);
    // An Assign from a grid of the same geometry leaves the target's children in place.
    target.Assign(&same);
    EXPECT_EQ(target.ChildCount(), 1);
    // A different geometry rebuilds the grid: the children are dropped and the column count
    // becomes that of the source.
    target.Assign(&other);
    EXPECT_EQ(target.ChildCount(), 0);
    EXPECT_EQ(target.ColCount(), 4);
}

TEST(Copies, AssignNilClearsAndSelfDoesNothing) {
    TSU99Table table;
    table.GetCell(0, 0)->SetValue(3);
    table.AddSolveState(TStepCode::SolveStart);
    table.FTimeLimit = 42;
    // Assigning a table to itself changes neither its cells nor its log.
    table.Assign(&table);
    EXPECT_EQ(table.GetCell(0, 0)->GetValue(), 3);
    EXPECT_EQ(table.SolveStateCount(), 1);
    TSU99Table::CreateChild(table);
    // Assign(nullptr) empties all 81 cells and removes the log and the children, but FTimeLimit
    // keeps 42.
    table.Assign(nullptr);
    EXPECT_EQ(table.EmptyCellCount(), 81);
    EXPECT_EQ(table.SolveStateCount(), 0);
    EXPECT_EQ(table.ChildCount(), 0);
    EXPECT_EQ(table.FTimeLimit, 42u);
}

TEST(Copies, AssignFromContradictionRaisesAtTheEmptyCell) {
    TSU99Table source, target;
    source.GetCell(0, 0)->SetValue(1);
    // Setting a cell to no candidates throws EPossibleBinMaskError. The grid then holds a cell
    // with no candidates.
    EXPECT_THROW(source.GetCell(1, 0)->SetPossible(0), EPossibleBinMaskError);
    // The copy raises at the emptied cell (1,0). Cell (0,0), copied before it, is already written
    // in the target.
    EXPECT_THROW(target.Assign(&source), EPossibleBinMaskError);
    EXPECT_EQ(target.GetCell(0, 0)->GetValue(), 1); // earlier cells copied
}

TEST(Tree, GetChildOutOfRangeIsAnError) {
    TSU99Table table;
    // Any index at or past ChildCount throws, including index 0 on a table with no children.
    EXPECT_THROW(table.GetChild(0), Exception);
    TSU99Table::CreateChild(table);
    EXPECT_NO_THROW(table.GetChild(0));
    EXPECT_THROW(table.GetChild(1), Exception);
}

TEST(Tree, AddChildTakesAParentlessGrid) {
    TSU99Table root;
    auto grid = std::make_unique<TSU99Table>();
    TSU99Table* raw = grid.get();
    // AddChild takes ownership of the grid, returns its index in the child list and makes the
    // receiving table its parent.
    EXPECT_EQ(root.AddChild(std::move(grid)), 0);
    EXPECT_EQ(raw->Parent(), &root);
    EXPECT_EQ(root.GetChild(0), raw);
}

TEST(Queries, IsSolvedFollowsValidityAndChildren) {
    TSU99Table table;
    FillSolved(table);
    EXPECT_TRUE(table.IsSolved(false));
    // Copying the value of (0,0) into (1,0) puts one value twice in row 0, so the grid is no
    // longer valid.
    table.GetCell(1, 0)->SetValue(table.GetCell(0, 0)->GetValue());
    EXPECT_FALSE(table.IsSolved(false));
    // An invalid grid is not solved even when a child is.
    TSU99Table& child = TSU99Table::CreateChild(table);
    FillSolved(child);
    // The table's own cells are invalid, so a solved child does not make the table solved.
    EXPECT_FALSE(table.IsSolved(true));

    TSU99Table root;
    TSU99Table& middle = TSU99Table::CreateChild(root);
    TSU99Table& grandchild = TSU99Table::CreateChild(middle);
    EXPECT_FALSE(root.IsSolved(true));
    FillSolved(grandchild);
    // root and middle are empty rather than invalid, so the solved grandchild two levels down
    // makes IsSolved(true) succeed.
    EXPECT_TRUE(root.IsSolved(true));
    // With false, only the root's own empty cells count.
    EXPECT_FALSE(root.IsSolved(false));
}

// Complete grids of every square shape: a sudoku solution is solved; a
// Latin square whose squares repeat values is not, though its rows and
// columns are right.
TEST(Queries, IsSolvedChecksTheSquaresOfEveryShape) {
    for (const auto& [n, w] : {std::pair{4, 2}, std::pair{6, 2}, std::pair{6, 3}, std::pair{8, 4},
                               std::pair{9, 3}, std::pair{12, 3}, std::pair{12, 4}, std::pair{16, 4}}) {
        SCOPED_TRACE(std::to_string(n) + "/" + std::to_string(w));
        // h is the number of bands of squares. For 6/3, h = 2 and row 1 of the sudoku starts at (3
        // + 0 + 0) % 6 + 1 = 4.
        const int h = n / w;
        TSU99Table sudoku, latin;
        sudoku.SetGeometry(n, w);
        latin.SetGeometry(n, w);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                sudoku.GetCell(x, y)->SetValue((w * (y % h) + y / h + x) % n + 1);
                // Every shape has w and h of at least 2, so cells (1,0) and (0,1) both hold 2 and
                // share the top-left square.
                latin.GetCell(x, y)->SetValue((x + y) % n + 1);
            }
        EXPECT_TRUE(sudoku.IsValid());
        EXPECT_TRUE(sudoku.IsSolved(false));
        EXPECT_FALSE(latin.IsValid());
        EXPECT_FALSE(latin.IsSolved(false));
    }
}

TEST(Queries, CountSolutionsCountsTheWholeTree) {
    TSU99Table root;
    TSU99Table& a = TSU99Table::CreateChild(root);
    TSU99Table& b = TSU99Table::CreateChild(root);
    TSU99Table& c = TSU99Table::CreateChild(root);
    TSU99Table& aa = TSU99Table::CreateChild(a);
    FillSolved(a);
    FillSolved(b);
    FillSolved(aa);
    (void)c;
    // Every solved grid in the tree counts: a, b and aa, even though aa lies below the solved a.
    // The empty root and c do not count.
    EXPECT_EQ(root.CountSolutions(), 3);
}

TEST(Queries, IsCompatible) {
    TSU99Table puzzle, solution, narrow;
    FillSolved(solution);
    puzzle.GetCell(0, 0)->SetValue(solution.GetCell(0, 0)->GetValue());
    EXPECT_TRUE(puzzle.IsCompatible(solution));
    TPointArray changed;
    // Removing the solution's own value at (4,4) leaves the puzzle unable to reach that solution.
    // The cells that change are collected in changed.
    puzzle.GetCell(4, 4)->RemovePossible(solution.GetCell(4, 4)->GetPossible(), changed);
    EXPECT_FALSE(puzzle.IsCompatible(solution));

    TSU99Table a, b;
    a.SetGeometry(6, 2);
    b.SetGeometry(6, 3);
    // Grids of equal size with different square widths are never compatible.
    EXPECT_FALSE(a.IsCompatible(b));
}

TEST(Threads, TwoGridsOnTwoThreadsDoNotInterfere) {
    auto work = [](int value, std::string& out) {
        for (int round = 0; round < 200; ++round) {
            TSU99Table table;
            table.SetGeometry(16, 4);
            for (int x = 0; x < 16; ++x)
                table.GetCell(x, x)->SetValue(value);
            TSU99Table copy;
            copy.Assign(&table);
            out = copy.GetMaskString();
        }
    };
    std::string a, b;
    std::thread t1(work, 3, std::ref(a)), t2(work, 7, std::ref(b));
    t1.join();
    t2.join();
    EXPECT_EQ(a.substr(0, 4), "0004");
    EXPECT_EQ(b.substr(0, 4), "0040");
}
