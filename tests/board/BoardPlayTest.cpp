// The play aids of the board: undo and redo, highlights, marked entries and
// the value popup.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "board/ValuePicker.h"
#include "model/Exceptions.h"

namespace {

// A key sequence on cell (0,0) of a 9x9 board, "u" for undo and "r" for
// redo among the keys, against the masks of cells (0,0) and (1,0) after it.
struct THistoryCase {
    const char* Name;
    std::vector<std::pair<int, Qt::KeyboardModifiers>> Keys; // Key 'u' / 'r' for undo / redo
    // Expected candidate masks after the keys, bit n-1 standing for value n: 0x1FF leaves all nine
    // open and 0x010 is the value 5.
    uint16_t Cell0;
    uint16_t Cell1;
    bool CanUndo;
    bool CanRedo;
};

// These are plain character codes, not Qt keys. Qt::Key_U is the uppercase 0x55, so 'u' (0x75) and
// 'r' never clash with a key the loop sends, and the loop turns them into Undo and Redo calls.
constexpr int U = 'u', R = 'r';
const auto None = Qt::NoModifier;
const auto Ctrl = Qt::ControlModifier;

TEST(BoardHistory, KeySequencesUndoAndRedo) {
    // Traces: in "candidate toggles" Ctrl+3 clears bit 2 (0x1FB), Ctrl+4 clears bit 3 (0x1F3), and
    // the undo brings back 0x1FB with one step still undoable. In "toggle to empty" 1 gives 0x001,
    // Ctrl+1 clears it to 0, and the undo restores 0x001. In "unchanged key" the second 5 leaves
    // the mask as it is, so the single undo empties the history.
    const THistoryCase cases[] = {
        {"value undone", {{Qt::Key_5, None}, {U, None}}, 0x1FF, 0x1FF, false, true},
        {"value undone, redone", {{Qt::Key_5, None}, {U, None}, {R, None}}, 0x010, 0x1FF, true, false},
        {"two values, one undone", {{Qt::Key_5, None}, {Qt::Key_7, None}, {U, None}}, 0x010, 0x1FF, true, true},
        {"candidate toggles", {{Qt::Key_3, Ctrl}, {Qt::Key_4, Ctrl}, {U, None}}, 0x1FB, 0x1FF, true, true},
        {"toggle to empty, undone", {{Qt::Key_1, None}, {Qt::Key_1, Ctrl}, {U, None}}, 0x001, 0x1FF, true, true},
        {"clear undone", {{Qt::Key_5, None}, {Qt::Key_Delete, None}, {U, None}}, 0x010, 0x1FF, true, true},
        {"a new step drops the redo", {{Qt::Key_5, None}, {U, None}, {Qt::Key_6, None}, {R, None}},
         0x020, 0x1FF, true, false},
        {"unchanged key records nothing", {{Qt::Key_5, None}, {Qt::Key_5, None}, {U, None}}, 0x1FF, 0x1FF,
         false, true},
        {"refused key records nothing", {{Qt::Key_J, None}}, 0x1FF, 0x1FF, false, false},
        {"undo past the start", {{Qt::Key_5, None}, {U, None}, {U, None}}, 0x1FF, 0x1FF, false, true},
    };
    for (const THistoryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh board, so no history carries over. Cell (1,0) is never keyed, and
        // its expected 0x1FF checks that no change leaks onto a neighbour.
        auto board = MakeBoard(9, 3, {371, 371});
        board->SetSelectedCell(board->GetCell(0, 0));
        for (const auto& [key, modifiers] : c.Keys) {
            if (key == U)
                board->Undo();
            else if (key == R)
                board->Redo();
            else
                QTest::keyClick(board.get(), static_cast<Qt::Key>(key), modifiers);
        }
        EXPECT_EQ(board->GetCell(0, 0)->GetPossible(), c.Cell0);
        EXPECT_EQ(board->GetCell(1, 0)->GetPossible(), c.Cell1);
        EXPECT_EQ(board->CanUndo(), c.CanUndo);
        EXPECT_EQ(board->CanRedo(), c.CanRedo);
    }
}

// What an OnCellChange handler does to other cells belongs to the key's step.
TEST(BoardHistory, HandlerChangesJoinTheKeysStep) {
    auto board = MakeBoard(9, 3, {371, 371});
    // The handler narrows (1,0) to 0x1EF, all but 5, inside ChangeCells. The step expected below
    // holds both cells, so one Undo restores both.
    board->OnCellChange = [](TSudoku9x9& ABoard, int, int) {
        ABoard.ChangeCells([&] { ABoard.GetCell(1, 0)->SetPossible(0x1EF); });
    };
    int notices = 0;
    // Counts history notices: one for the recorded step and one more for the undo.
    board->OnHistoryChange = [&](TSudoku9x9&) { ++notices; };
    board->SetSelectedCell(board->GetCell(0, 0));
    QTest::keyClick(board.get(), Qt::Key_5);
    ASSERT_EQ(board->History().Steps().size(), 1u);
    EXPECT_EQ(board->History().Steps()[0],
              (TPlayStep{{0, 0, 0x1FF, 0x010}, {1, 0, 0x1FF, 0x1EF}}));
    EXPECT_EQ(notices, 1);
    board->Undo();
    EXPECT_EQ(board->GetCell(0, 0)->GetPossible(), 0x1FF);
    EXPECT_EQ(board->GetCell(1, 0)->GetPossible(), 0x1FF);
    EXPECT_EQ(notices, 2);
}

TEST(BoardHistory, OldestStepsGoBeyondTheLimit) {
    TPlayHistory history;
    // Step i goes from mask i to i+1. After MaxSteps+3 records the steps with Before 0, 1 and 2
    // are gone, and the newest, i = MaxSteps+2, has After MaxSteps+3.
    for (int i = 0; i < TPlayHistory::MaxSteps + 3; ++i)
        history.Record({{0, 0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)}});
    EXPECT_EQ(history.Position(), TPlayHistory::MaxSteps);
    ASSERT_EQ(history.Steps().size(), static_cast<size_t>(TPlayHistory::MaxSteps));
    EXPECT_EQ(history.Steps().front()[0].Before, 3) << "the first three went";
    EXPECT_EQ(history.Undo()->back().After, TPlayHistory::MaxSteps + 3);
}

TEST(BoardAids, HighlightsOnlyWhenTurnedOn) {
    // Givens of 5 sit at (0,0) and (4,4). With (0,0) selected, (8,0), (0,8) and (2,2) share its
    // row, column and square, (4,4) holds the same value, and (5,5) shares nothing with it.
    auto board = MakeBoard(9, 3, {371, 371}, {"5........", ".........", ".........", ".........", "....5...."});
    board->SetSelectedCell(board->GetCell(0, 0));
    const QImage plain = Render(*board);
    EXPECT_EQ(CellColour(plain, *board, 8, 0), Rgb::Plain);
    EXPECT_EQ(CellColour(plain, *board, 4, 4), Rgb::Given);

    board->SetHighlights(true);
    const QImage lit = Render(*board);
    EXPECT_EQ(CellColour(lit, *board, 0, 0), Rgb::Selected) << "the selection keeps its colour";
    EXPECT_EQ(CellColour(lit, *board, 8, 0), 0xE3ECFAu) << "row";
    EXPECT_EQ(CellColour(lit, *board, 0, 8), 0xE3ECFAu) << "column";
    EXPECT_EQ(CellColour(lit, *board, 2, 2), 0xE3ECFAu) << "square";
    EXPECT_EQ(CellColour(lit, *board, 4, 4), 0xFFE580u) << "the other 5";
    EXPECT_EQ(CellColour(lit, *board, 5, 5), Rgb::Plain) << "elsewhere";

    board->SetHighlights(false);
    // Turning highlights off must give back, pixel for pixel, the image drawn before they were on.
    EXPECT_EQ(Render(*board), plain);
}

TEST(BoardAids, MarkedEntriesLastUntilTheNextChange) {
    auto board = MakeBoard(9, 3, {371, 371});
    board->SetSelectedCell(board->GetCell(3, 3));
    QTest::keyClick(board.get(), Qt::Key_4);
    const QImage before = Render(*board);
    // Marking must change pixels, and only inside the text area of (3,3), not its background or
    // outline.
    board->SetMarkedCells({{3, 3}});
    const QImage marked = Render(*board);
    EXPECT_FALSE(DiffBox(before, marked).isEmpty());
    EXPECT_TRUE(CellTextRect(*board, 3, 3).contains(DiffBox(before, marked)));
    board->SetSelectedCell(board->GetCell(0, 0));
    QTest::keyClick(board.get(), Qt::Key_1);
    EXPECT_TRUE(board->MarkedCells().empty());
}

// The popup's buttons are the grid's values as the board writes them; a
// pick goes through the keys, so a refusal reaches OnCellError.
TEST(BoardAids, RightButtonPicksAValue) {
    for (int n : {9, 16}) {
        SCOPED_TRACE(n);
        auto board = MakeBoard(n, 0, {371, 371});
        board->show();
        Render(*board); // a paint gives the cells their size
        const int cell = board->CellSize();
        // Five pixels into the cell from its top-left corner lands in cell (2,1) for any cell size
        // above five.
        QTest::mouseClick(board.get(), Qt::RightButton, {}, QPoint(2 * cell + 5, cell + 5));
        ASSERT_EQ(board->SelectedCell(), board->GetCell(2, 1));
        TValuePicker* picker = board->OpenPicker();
        ASSERT_NE(picker, nullptr);
        // Buttons run from 0 to n with none past n. The label for value 9 follows the way the
        // board writes values, which differs between the 9 and 16 grids.
        EXPECT_EQ(picker->Button(9)->text(), n > 9 ? "I" : "9");
        EXPECT_EQ(picker->Button(n + 1), nullptr);
        picker->Button(7)->click();
        EXPECT_EQ(board->GetCell(2, 1)->GetValue(), 7);
        QTest::mouseClick(board.get(), Qt::RightButton, {}, QPoint(2 * cell + 5, cell + 5));
        // Button 0 empties the cell, and picks count as undoable steps just as key entries do.
        board->OpenPicker()->Button(0)->click();
        EXPECT_EQ(board->GetCell(2, 1)->GetBinValue(), 0);
        EXPECT_TRUE(board->CanUndo());
    }
    auto board = MakeBoard(9, 3, {371, 371});
    board->SetSelectedCell(board->GetCell(0, 0));
    std::vector<int> errors;
    board->OnCellError = [&](TSudoku9x9&, int X, int) { errors.push_back(X); };
    // 12 is out of range on a 9x9 grid, so the pick is refused and reported with the selected
    // cell's column, 0.
    board->PickValue(12);
    EXPECT_EQ(errors, std::vector<int>{0});
}

} // namespace
