// The main window: state at start, the Solution button, arrow keys.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "AppFixture.h"
#include "PuzzleFixtures.h"
#include "app/uAboutUs.h"
#include "app/uNewPuzzle.h"
#include "app/uPrint.h"
#include "app/uStop.h"
#include "board/TSudoku9x9.h"

// Shows the window and waits until it is exposed, so the sizes and visibility below are read from
// a laid-out window. 81 empty cells is the whole 9 x 9 board with nothing set, and no cell is
// selected yet.
TEST_F(TAppTest, StartsWithAnEmptyBoardAndHiddenPuzzleControls) {
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));

    EXPECT_EQ(Form->windowTitle(), "Tavlora - Generator");
    // The central widget is the board plus the panel under it: 371 + 72 = 443 in height, with both
    // 371 wide.
    EXPECT_EQ(Form->centralWidget()->size(), QSize(371, 443));
    EXPECT_EQ(Form->Board->size(), QSize(371, 371));
    EXPECT_EQ(Form->TntPanel1->height(), 72);
    EXPECT_EQ(Form->Board->ColCount(), 9);
    EXPECT_EQ(Form->Board->Table()->EmptyCellCount(), 81);
    EXPECT_EQ(Form->Board->SelectedCell(), nullptr);

    EXPECT_TRUE(Form->lbLevelCaption->isHidden());
    EXPECT_TRUE(Form->lbLevel->isHidden());
    EXPECT_TRUE(Form->btSolution->isHidden());
    EXPECT_FALSE(Form->btSolution->isEnabled());
    EXPECT_TRUE(Form->btPrint->isHidden());
    EXPECT_TRUE(Form->btNew->isVisible());
    EXPECT_TRUE(Form->btNew->isDefault());
    EXPECT_EQ(Form->btSolution->text(), "S o l u t i o n");

    // The about box is driven by a one-shot timer of 1000 ms, so it can open only once per start.
    EXPECT_TRUE(Form->tiAboutUs->isSingleShot());
    EXPECT_EQ(Form->tiAboutUs->interval(), 1000);
    EXPECT_NE(Form->SolutionTable, nullptr);
    EXPECT_NE(Form->BackupTable, nullptr);

    // Only the main window is shown.
    EXPECT_FALSE(Form->fmStop->isVisible());
    EXPECT_FALSE(Form->fmNewPuzzle->isVisible());
    EXPECT_FALSE(Form->fmAboutUs->isVisible());
    EXPECT_FALSE(Form->fmPrint->isVisible());

    // Checks the new puzzle dialog's defaults: 9 and 3 in the two edits, download on, so the
    // connection note shows and the time warning stays hidden. LastColCount starts at -1.
    TfmNewPuzzle& dialog = *Form->fmNewPuzzle;
    EXPECT_EQ(dialog.size(), QSize(347, 145));
    EXPECT_EQ(Form->fmStop->size(), QSize(200, 82));
    EXPECT_EQ(Form->fmAboutUs->size(), QSize(298, 138));
    EXPECT_EQ(dialog.Edit1->text(), "9");
    EXPECT_EQ(dialog.Edit2->text(), "3");
    EXPECT_TRUE(dialog.cbDownloadUpload->isChecked());
    EXPECT_FALSE(dialog.lbInternetConnection->isHidden());
    EXPECT_TRUE(dialog.lbTimeWarning->isHidden());
    EXPECT_TRUE(dialog.btNewEasy->isDefault());
    EXPECT_EQ(dialog.LastColCount, -1);

    // Shown, the window applies the saved language (English when none).
    QTRY_COMPARE(Form->btNew->text(), QString("N e w"));
}

// Starts the about timer by hand. A second timer at 1300 ms, after the 1000 ms interval, records
// whether the box is visible and then closes it. The 1500 ms wait covers both timers, so the last
// checks see the timer done and the box closed.
TEST_F(TAppTest, AboutBoxOpensOnceAboutASecondAfterStart) {
    bool shownByTimer = false;
    Form->tiAboutUs->start();
    QTimer::singleShot(1300, Form.get(), [this, &shownByTimer] {
        shownByTimer = Form->fmAboutUs->isVisible();
        Form->fmAboutUs->reject();
    });
    QTest::qWait(1500);
    EXPECT_TRUE(shownByTimer);
    EXPECT_FALSE(Form->tiAboutUs->isActive());
    EXPECT_FALSE(Form->fmAboutUs->isVisible());
}

// Builds a 4 x 4 game: the root holds the puzzle and a child holds the user's work, with one right
// entry, one wrong one and a hand-narrowed candidate mask. The board shows the child and the
// solution table is filled. The button is enabled by hand because nothing was typed through the
// keys.
class TSolutionButtonTest : public TAppTest {
protected:
    void SetUp() override {
        TAppTest::SetUp();
        TSU99Table& root = Form->Board->RootTable();
        FillPuzzle4(root);
        TSU99Table& work = TSU99Table::CreateChild(root);
        work.GetCell(1, 0)->SetValue(2);         // a right entry
        work.GetCell(2, 0)->SetValue(1);         // a wrong one
        work.GetCell(3, 3)->SetPossible(0b0101); // candidates narrowed by hand
        Form->Board->SetTable(&work);
        FillSolution4(*Form->SolutionTable);
        Form->btSolution->setEnabled(true);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        // UserGrid is taken from the work table after showing, as the baseline that every release
        // must restore, hand-made candidates included.
        UserGrid = Masks(work);
    }

    std::vector<uint16_t> UserGrid;
};

// Each case presses and then releases the button. While it is held, the board shows the solution
// and no override cursor is set. After the release, the user's masks come back whether the mouse
// ends on the button or far off it at (-40, -300). Boxes staying empty means no message was shown.
TEST_F(TSolutionButtonTest, ShowsTheSolutionWhileHeldAndGivesTheUserGridBack) {
    struct TCase {
        const char* Name;
        QPoint Release; // relative to the button
    };
    const TCase cases[] = {{"released on the button", QPoint(10, 10)},
                           {"released outside the button", QPoint(-40, -300)}};
    for (const TCase& c : cases) {
        QTest::mousePress(Form->btSolution, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(Masks(*Form->Board->Table()), Masks(*Form->SolutionTable)) << c.Name;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << c.Name;
        QTest::mouseRelease(Form->btSolution, Qt::LeftButton, {}, c.Release);
        EXPECT_EQ(Masks(*Form->Board->Table()), UserGrid) << c.Name;
        // Compares the table pointer and not only the masks, so the restore must return to the
        // same child table object.
        EXPECT_EQ(Form->Board->Table(), Form->Board->RootTable().GetChild(0)) << c.Name;
    }
    EXPECT_TRUE(Boxes.empty());
}

// A right-button press and release while the left is held must not leave the solution on the board
// after the left release.
TEST_F(TSolutionButtonTest, SecondButtonWhileHeldDoesNotLoseTheUserGrid) {
    QTest::mousePress(Form->btSolution, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mousePress(Form->btSolution, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(Form->btSolution, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(Form->btSolution, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Masks(*Form->Board->Table()), UserGrid);
}

// A window deactivation sent during the hold must restore the grid at once, without waiting for a
// release.
TEST_F(TSolutionButtonTest, WindowLosingTheFocusWhileHeldGivesTheUserGridBack) {
    QTest::mousePress(Form->btSolution, Qt::LeftButton, {}, QPoint(10, 10));
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(Form.get(), &deactivate);
    EXPECT_EQ(Masks(*Form->Board->Table()), UserGrid);
    // The late release changes nothing.
    QTest::mouseRelease(Form->btSolution, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(Masks(*Form->Board->Table()), UserGrid);
}

// TPoint holds X as the column and Y as the row. Each case sets a geometry and a selection and
// then presses one key. Moves off an edge wrap to the other side: on 9 columns, Left from column 0
// goes to column 8, and on 16, Right from column 15 goes to 0.
TEST_F(TAppTest, ArrowKeysMoveTheSelectionAndWrapAtEveryEdge) {
    struct TCase {
        int ColCount, Width;
        TPoint From;
        Qt::Key Key;
        TPoint To;
    };
    const TCase cases[] = {
        {9, 3, {4, 4}, Qt::Key_Left, {3, 4}},      {9, 3, {4, 4}, Qt::Key_Right, {5, 4}},
        {9, 3, {4, 4}, Qt::Key_Up, {4, 3}},        {9, 3, {4, 4}, Qt::Key_Down, {4, 5}},
        {9, 3, {0, 4}, Qt::Key_Left, {8, 4}},      {9, 3, {8, 4}, Qt::Key_Right, {0, 4}},
        {9, 3, {3, 0}, Qt::Key_Up, {3, 8}},        {9, 3, {3, 8}, Qt::Key_Down, {3, 0}},
        {16, 4, {15, 15}, Qt::Key_Right, {0, 15}}, {16, 4, {15, 15}, Qt::Key_Down, {15, 0}},
        {4, 2, {0, 0}, Qt::Key_Up, {0, 3}},        {4, 2, {0, 0}, Qt::Key_Left, {3, 0}},
    };
    for (const TCase& c : cases) {
        // The geometry is set on the root for each case, so the cell fetched next belongs to the
        // resized board.
        Form->Board->RootTable().SetGeometry(c.ColCount, c.Width);
        Form->Board->SetSelectedCell(Form->Board->GetCell(c.From.X, c.From.Y));
        QTest::keyClick(Form->Board, c.Key);
        const TSUCell* selected = Form->Board->SelectedCell();
        ASSERT_NE(selected, nullptr);
        // The extra parentheses keep the comma inside the braced TPoint from splitting the macro's
        // arguments.
        EXPECT_EQ((TPoint{selected->FCol, selected->FRow}), c.To)
            << c.ColCount << " columns, from " << c.From.X << "," << c.From.Y << " key " << c.Key;
    }
    // Without a selection the arrows select nothing.
    Form->Board->SetSelectedCell(nullptr);
    QTest::keyClick(Form->Board, Qt::Key_Right);
    EXPECT_EQ(Form->Board->SelectedCell(), nullptr);
}

// Delete on an empty cell leaves the button disabled; typing 5 is the first solved cell and
// enables it.
TEST_F(TAppTest, FirstSolvedCellEnablesTheSolutionButton) {
    Form->Board->SetSelectedCell(Form->Board->GetCell(2, 2));
    QTest::keyClick(Form->Board, Qt::Key_Delete); // changes nothing on an empty cell
    EXPECT_FALSE(Form->btSolution->isEnabled());
    QTest::keyClick(Form->Board, Qt::Key_5);
    EXPECT_TRUE(Form->btSolution->isEnabled());
    QTest::keyClick(Form->Board, Qt::Key_Delete);
    EXPECT_TRUE(Form->btSolution->isEnabled()); // nothing disables it again
}
