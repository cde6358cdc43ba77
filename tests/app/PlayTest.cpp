// Playing comfort on the main window: drawn candidates and the solved message.
#include <QAction>
#include <QSettings>
#include <QTest>

#include "AppFixture.h"
#include "PuzzleFixtures.h"
#include "app/Language.h"
#include "board/TSudoku9x9.h"

TEST_F(TAppTest, ShowCandidatesStartsOffAndItsChoiceIsSavedForTheNextRun) {
    struct TStep {
        bool Click;   // trigger the entry, or start the program again
        bool Checked; // afterwards
    };
    const TStep steps[] = {{false, false}, {true, true}, {false, true}, {true, false}, {false, false}};
    for (const TStep& step : steps) {
        if (step.Click)
            Form->meShowCandidates->trigger();
        else
            MakeWindows();
        EXPECT_EQ(Form->meShowCandidates->isChecked(), step.Checked);
        EXPECT_EQ(Form->Board->DrawDetails(),
                  step.Checked ? TBoardDrawDetails::ddPossible : TBoardDrawDetails::ddNone);
        if (step.Click) {
            EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("ShowCandidates").toBool(),
                      step.Checked);
        }
    }
    EXPECT_TRUE(Boxes.empty());
}

namespace {

class TSolvedMessageTest : public TAppTest {
protected:
    void SetUp() override {
        TAppTest::SetUp();
        Form->ApplyLanguage(LanguageFrench);
        NewPuzzle();
    }

    // The 4 x 4 puzzle with its diagonal given, as the new puzzle loop leaves it.
    void NewPuzzle() {
        TSU99Table& root = Form->Board->RootTable();
        FillPuzzle4(root);
        if (root.ChildCount() == 0) TSU99Table::CreateChild(root);
        root.GetChild(0)->Assign(&root);
        Form->Board->SetTable(root.GetChild(0));
        FillSolution4(*Form->SolutionTable);
        Form->PuzzleShown();
    }

    // Types AValue into cell (AX, AY) as the user does.
    void Type(int AX, int AY, int AValue) {
        Form->Board->SetSelectedCell(Form->Board->GetCell(AX, AY));
        QTest::keyClick(Form->Board, static_cast<Qt::Key>(Qt::Key_0 + AValue));
    }

    // Every open cell but the last, right.
    void FillAllButTheLastCell() {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (x != y && !(x == 3 && y == 2)) Type(x, y, Solution4[y][x]);
    }

    size_t SolvedBoxes() const {
        size_t count = 0;
        for (const TCapturedBox& box : Boxes)
            count += box.Kind == TMessageKind::Information &&
                     box.Text == QString::fromUtf8("Bravo, vous avez résolu la grille !");
        return count;
    }
};

} // namespace

TEST_F(TSolvedMessageTest, CompletingTheSolutionCongratulatesOncePerPuzzle) {
    FillAllButTheLastCell();
    EXPECT_EQ(SolvedBoxes(), 0u);
    Type(3, 2, 4); // wrong: the grid is full but not the solution
    EXPECT_EQ(SolvedBoxes(), 0u);
    Type(3, 2, Solution4[2][3]);
    EXPECT_EQ(SolvedBoxes(), 1u);
    // Undone and done again: still once.
    Type(3, 2, 4);
    Type(3, 2, Solution4[2][3]);
    EXPECT_EQ(SolvedBoxes(), 1u);
    EXPECT_EQ(Boxes.size(), 1u);

    NewPuzzle();
    FillAllButTheLastCell();
    Type(3, 2, Solution4[2][3]);
    EXPECT_EQ(SolvedBoxes(), 2u);
}
