/*
 * Checks how the board keeps its state around its grids: the state of a new board, how the
 * selected cell follows its column and row as Table changes or is rebuilt, and which cells and
 * grids are accepted. It also covers how the shown log entry stays inside the log, and what
 * ClearBoard, Assign and SaveAsPNG leave behind. Most tests start from MakeBoard, whose Table is a
 * child of the root, so a change to the root can be told apart from a change to Table.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "model/Exceptions.h"

namespace {

TEST(BoardState, StartsWithAnEmptyNineByNineRoot) {
    TSudoku9x9 board;
    EXPECT_EQ(board.Table(), &board.RootTable());
    EXPECT_EQ(board.ColCount(), 9);
    EXPECT_EQ(board.RowCount(), 9);
    EXPECT_EQ(board.Table()->EmptyCellCount(), 81);
    EXPECT_EQ(board.SelectedCell(), nullptr);
    EXPECT_EQ(board.DrawDetails(), TBoardDrawDetails::ddNone);
    EXPECT_EQ(board.CellSize(), 0);
    EXPECT_EQ(board.VisibleOperation(), -1) << "an empty log shows the grid itself";
    // Coordinates out of range on either side give nullptr rather than a cell.
    EXPECT_EQ(board.GetCell(9, 0), nullptr);
    EXPECT_EQ(board.GetCell(0, -1), nullptr);
}

// The selection follows the column and row: pointing Table elsewhere or
// rebuilding it keeps the place while it exists and drops it otherwise.
TEST(BoardState, SelectionNeverOutlivesTheCellsOfTable) {
    auto board = MakeBoard(9, 3, {371, 371});
    TSU99Table& root = board->RootTable();
    TSU99Table* play = board->Table();
    board->SetSelectedCell(play->GetCell(2, 6));

    board->SetTable(&root);
    EXPECT_EQ(board->SelectedCell(), root.GetCell(2, 6));
    board->SetTable(play);
    EXPECT_EQ(board->SelectedCell(), play->GetCell(2, 6)) << "the same cell again, as for a new puzzle";

    // Behind the board's back: the root rebuilt, which frees Table itself.
    root.SetGeometry(9, 3);
    // Rebuilding the root, even in the same geometry, frees the child, so Table falls back to the
    // root and the selection moves to the root's (2,6).
    EXPECT_EQ(board->Table(), &root);
    EXPECT_EQ(board->SelectedCell(), root.GetCell(2, 6));
    root.SetGeometry(6, 2);
    EXPECT_EQ(board->SelectedCell(), nullptr) << "row 6 is gone from a 6 x 6 grid";
    root.SetGeometry(9, 3);
    EXPECT_EQ(board->SelectedCell(), nullptr) << "a dropped selection stays dropped";
    Render(*board);
}

// The tree reports its changes to the board as they happen, whichever grid
// of it changes.
TEST(BoardState, TreeChangesReachTheBoardAtOnce) {
    struct TCase {
        const char* Name;
        std::function<void(TSU99Table& ARoot, TSU99Table& APlay)> Change;
        bool TableIsRoot;
        bool KeepsSelection;
    };
    // Only the changes made at the root move Table to the root. The 4x4 rebuild loses (5,6), and
    // the selection stays lost when 9x9 returns. A same-size rebuild and freeing a child of Table
    // both keep the selection.
    const TCase cases[] = {
        {"the root's children freed", [](TSU99Table& r, TSU99Table&) { r.ClearChildren(); }, true, true},
        {"the root cleared", [](TSU99Table& r, TSU99Table&) { r.Clear(); }, true, true},
        {"Table rebuilt smaller and back: the selection went with the smaller grid",
         [](TSU99Table&, TSU99Table& p) {
             p.SetGeometry(4, 2);
             p.SetGeometry(9, 3);
         },
         false, false},
        {"Table rebuilt alike", [](TSU99Table&, TSU99Table& p) { p.SetGeometry(9, 3); }, false, true},
        {"a child of Table freed",
         [](TSU99Table&, TSU99Table& p) {
             TSU99Table::CreateChild(p);
             p.ClearChildren();
         },
         false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto board = MakeBoard(9, 3, {371, 371});
        TSU99Table& root = board->RootTable();
        TSU99Table* play = board->Table();
        // The cases need Table apart from the root, or the expected table could not tell the two
        // kinds of change apart.
        ASSERT_NE(play, &root);
        board->SetSelectedCell(play->GetCell(5, 6));
        c.Change(root, *play);
        const TSU99Table* table = board->Table();
        EXPECT_EQ(table, c.TableIsRoot ? &root : play);
        EXPECT_EQ(board->SelectedCell(), c.KeepsSelection ? table->GetCell(5, 6) : nullptr);
    }
}

TEST(BoardState, OnlyCellsAndGridsOfTheBoardAreTaken) {
    auto board = MakeBoard(9, 3, {371, 371});
    board->SetSelectedCell(board->GetCell(1, 1));
    TSU99Table stranger;
    // A cell of an unrelated grid is not taken, and it clears the earlier selection of (1,1).
    board->SetSelectedCell(stranger.GetCell(3, 3));
    EXPECT_EQ(board->SelectedCell(), nullptr);
    board->SetSelectedCell(board->RootTable().GetCell(3, 3)); // a cell of the root, not of Table
    EXPECT_EQ(board->SelectedCell(), nullptr);

    // A foreign grid throws and leaves Table as it was, while nullptr is taken to mean the root.
    EXPECT_THROW(board->SetTable(&stranger), Exception);
    EXPECT_EQ(board->Table(), board->RootTable().GetChild(0));
    board->SetTable(nullptr);
    EXPECT_EQ(board->Table(), &board->RootTable());
}

TEST(BoardState, VisibleOperationStaysInsideTheLog) {
    auto board = MakeBoard(9, 3, {371, 371});
    TSU99Table& play = *board->Table();
    for (int i = 0; i < 5; ++i)
        play.AddSolveState(TStepCode::EliminateInRow);
    EXPECT_EQ(board->VisibleOperation(), 0) << "stored 0 at creation";
    struct TStep {
        int Write, Read;
    };
    // With five entries the valid range is -1 to 4, -1 meaning the grid itself. A write inside
    // that range is stored, and a write outside it (5, -2, 100) keeps the previous value.
    const TStep steps[] = {{5, 0}, {4, 4}, {-2, 4}, {-1, -1}, {3, 3}, {100, 3}, {0, 0}, {4, 4}};
    for (const TStep& s : steps) {
        board->SetVisibleOperation(s.Write);
        EXPECT_EQ(board->VisibleOperation(), s.Read) << "after writing " << s.Write;
    }
    // The log shrinks to two entries under the shown step.
    play.ClearSolveStates();
    play.AddSolveState(TStepCode::SolveStart);
    play.AddSolveState(TStepCode::EliminateInRow);
    // The stored 4 is pulled down to the last entry, 1, and then to -1 once the log is empty.
    EXPECT_EQ(board->VisibleOperation(), 1);
    play.ClearSolveStates();
    EXPECT_EQ(board->VisibleOperation(), -1);
    play.AddSolveState(TStepCode::SolveStart);
    EXPECT_EQ(board->VisibleOperation(), -1) << "the lowered value was stored";
}

// A log entry of another geometry (the grid rebuilt after it was written)
// cannot be laid onto the cells; the grid itself is shown.
TEST(BoardState, LogOfAnotherGeometryShowsTheGrid) {
    TSudoku9x9 board;
    board.resize(371, 371);
    board.RootTable().AddSolveState(TStepCode::SolveStart);
    board.RootTable().AddSolveState(TStepCode::SolveStart);
    board.SetVisibleOperation(1);
    // The two entries were written on 9x9 and no longer fit the 16x16 cells, yet entry 1 stays
    // chosen.
    board.RootTable().SetGeometry(16, 4); // the log stays, written on 9 x 9
    board.RootTable().GetCell(15, 15)->SetValue(2);
    board.RootTable().GetCell(0, 15)->SetValue(2);
    board.SetSelectedCell(board.GetCell(3, 3));
    const QImage image = Render(board);
    EXPECT_EQ(board.VisibleOperation(), 1);
    EXPECT_EQ(CellColour(image, board, 3, 3), Rgb::Selected);
    // Row 15 holds the value 2 twice, and (7,15) in that row takes the repeat colour. So the 16x16
    // grid's own values are what gets drawn.
    EXPECT_EQ(CellColour(image, board, 7, 15), Rgb::Repeat);
}

TEST(BoardState, ClearBoardEmptiesTheRootAndShowsIt) {
    // ClearBoard must empty the values laid as givens and those set in Table, drop the child and
    // the log, and show the root.
    auto board = MakeBoard(9, 3, {371, 371}, {"123"});
    board->Table()->GetCell(5, 5)->SetValue(5);
    board->RootTable().AddSolveState(TStepCode::SolveStart);
    board->ClearBoard();
    EXPECT_EQ(board->Table(), &board->RootTable());
    EXPECT_EQ(board->RootTable().ChildCount(), 0);
    EXPECT_EQ(board->RootTable().EmptyCellCount(), 81);
    EXPECT_EQ(board->RootTable().SolveStateCount(), 0);
}

TEST(BoardState, AssignCopiesSolvedValuesOnly) {
    auto source = MakeBoard(6, 2, {300, 300}, {"1.....", ".2...."});
    source->Table()->GetCell(5, 5)->SetValue(6);
    source->Table()->GetCell(4, 4)->SetPossible(0x03); // candidates are not copied
    auto target = MakeBoard(6, 2, {300, 300}, {"..3..."});
    target->Assign(source.get());
    TSU99Table& root = target->RootTable();
    EXPECT_EQ(target->Table(), &root);
    EXPECT_EQ(root.ChildCount(), 0);
    EXPECT_EQ(root.GetCell(0, 0)->GetValue(), 1);
    EXPECT_EQ(root.GetCell(1, 1)->GetValue(), 2);
    EXPECT_EQ(root.GetCell(5, 5)->GetValue(), 6);
    EXPECT_EQ(root.GetCell(2, 0)->GetValue(), 0) << "the board was cleared first";
    EXPECT_EQ(root.GetCell(4, 4)->GetPossible(), 0x3F);
    // 36 cells less the three copied values 1, 2 and 6 leaves 33 empty. The target's own 3 at
    // (2,0) is gone.
    EXPECT_EQ(root.EmptyCellCount(), 33);

    target->Assign(target.get()); // itself: nothing
    EXPECT_EQ(root.EmptyCellCount(), 33);
}

TEST(BoardState, AssignRefusesWhatItCannotCopy) {
    auto board = MakeBoard(9, 3, {371, 371}, {"123"});
    QWidget widget;
    struct TCase {
        const QObject* Source;
        const char* Message;
    };
    auto other = MakeBoard(6, 2, {300, 300});
    // A null source, a widget that is not a board, and a board of another size each throw with
    // their own message.
    const TCase cases[] = {
        {nullptr, "Cannot assign a nil to a TSudoku9x9"},
        {&widget, "Cannot assign a QWidget to a TSudoku9x9"},
        {other.get(), "Cannot assign a board of another geometry"},
    };
    for (const TCase& c : cases) {
        try {
            board->Assign(c.Source);
            ADD_FAILURE() << "no error for " << c.Message;
        } catch (const Exception& error) {
            EXPECT_STREQ(error.what(), c.Message);
        }
        // 81 cells less the three givens 1, 2 and 3 gives 78, so a refused Assign clears nothing,
        // and Table stays the child.
        EXPECT_EQ(board->RootTable().EmptyCellCount(), 78) << "left untouched";
        EXPECT_NE(board->Table(), &board->RootTable());
    }
}

TEST(BoardState, SaveAsPNGWritesAnEightBitBitmap) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto board = MakeBoard(9, 3, {371, 300}, {"53..7"});
    const QString file = dir.filePath("board.png");
    // The written file is read back as a BMP: it must carry the BM signature and an 8-bit pixel
    // depth in its 54-byte header.
    board->SaveAsPNG(file);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray header = written.read(54);
    ASSERT_EQ(header.size(), 54);
    EXPECT_EQ(header.left(2), QByteArray("BM"));
    // Offset 28 of a BMP header holds the bits per pixel.
    EXPECT_EQ(static_cast<uint8_t>(header[28]), 8) << "bits per pixel";
    QImage loaded;
    ASSERT_TRUE(loaded.load(file, "BMP"));
    EXPECT_EQ(loaded.size(), QSize(371, 300));
    EXPECT_EQ(loaded.pixel(2, 100) & 0xFFFFFF, Rgb::Ink);
    EXPECT_EQ(CellColour(loaded, *board, 0, 0), Rgb::Given);

    // The folder named missing is never created, so the write must fail, and the error has to name
    // the path.
    const QString unwritable = dir.filePath("missing/board.bmp");
    try {
        board->SaveAsPNG(unwritable);
        ADD_FAILURE() << "no error for an unwritable file";
    } catch (const Exception& error) {
        EXPECT_NE(std::string(error.what()).find(unwritable.toStdString()), std::string::npos)
            << error.what();
    }
}

} // namespace
