// The hint: the next step of logic on the user's grid, or the first cell that
// disagrees with the solution, in the user's language.
#include <QAction>
#include <QTest>

#include "AppFixture.h"
#include "PuzzleFixtures.h"
#include "app/Language.h"
#include "board/TSudoku9x9.h"

namespace {

// The full solution, row by row. SolutionValue reads row AY, column AX, so (8,2) gives index 2*9+8
// = 26, the last digit of "198342567", which is 7.
const char* const Solution9 = "534678912"
                              "672195348"
                              "198342567"
                              "859761423"
                              "426853791"
                              "713924856"
                              "961537284"
                              "287419635"
                              "345286179";

int SolutionValue(int AX, int AY) {
    return Solution9[AY * 9 + AX] - '0';
}

// Builds a puzzle from the solution's 7s alone, with the whole solution in SolutionTable, so the
// hint has one known step and a solution to compare with.
class THintTest : public TAppTest {
protected:
    // Every 7 of the solution but the one in row 3 (at column 9) is given:
    // that one is a hidden single, and no cell is down to one candidate.
    void SetUp() override {
        TAppTest::SetUp();
        TSU99Table& root = Form->Board->RootTable();
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                Form->SolutionTable->GetCell(x, y)->SetValue(SolutionValue(x, y));
                if (SolutionValue(x, y) == 7 && y != 2) root.GetCell(x, y)->SetValue(7);
            }
        // The user plays in a child copy of the root. PuzzleShown then enables the hint, which
        // stays off until a puzzle is shown.
        TSU99Table::CreateChild(root).Assign(&root);
        Form->Board->SetTable(root.GetChild(0));
        Form->PuzzleShown();
    }

    TSU99Table& Grid() { return *Form->Board->Table(); }

    // Gives the selected cell as column and row, or (-1,-1) when no cell is selected.
    TPoint Selected() const {
        const TSUCell* cell = Form->Board->SelectedCell();
        return cell == nullptr ? TPoint{-1, -1} : TPoint{cell->FCol, cell->FRow};
    }
};

} // namespace

TEST_F(TAppTest, HintWaitsForAPuzzle) {
    EXPECT_FALSE(Form->meHint->isEnabled());
    EXPECT_EQ(Form->meHint->shortcut(), QKeySequence("F12"));
}

// The window is shown and active so that F12 on the board reaches the hint's shortcut. The
// selection is reset to (0,0) each round, so landing on (8,2) is the hint's doing. r3c9 and L3C9
// name that cell, counting from one.
TEST_F(THintTest, HiddenSingleIsSelectedAndExplainedInBothLanguages) {
    const struct {
        uint8_t Language;
        const char* Start;
        const char* Cell;
        bool ByKey; // F12 on the board, else the menu entry
    } cases[] = {{LanguageEnglish, "Hidden single: ", "r3c9", false},
                 {LanguageFrench, "Singleton caché : ", "L3C9", false},
                 {LanguageEnglish, "Hidden single: ", "r3c9", true}};
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    const std::vector<uint16_t> before = Masks(Grid());
    for (const auto& c : cases) {
        Boxes.clear();
        Form->ApplyLanguage(c.Language);
        Form->Board->SetSelectedCell(Form->Board->GetCell(0, 0));
        Form->Board->setFocus();
        if (c.ByKey)
            QTest::keyClick(Form->Board, Qt::Key_F12);
        else
            Form->meHint->trigger();
        EXPECT_EQ(Selected(), (TPoint{8, 2}));
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0].Kind, TMessageKind::Information);
        EXPECT_TRUE(Boxes[0].Text.startsWith(QString::fromUtf8(c.Start))) << Boxes[0].Text.toStdString();
        EXPECT_TRUE(Boxes[0].Text.contains(c.Cell)) << Boxes[0].Text.toStdString();
        EXPECT_EQ(Masks(Grid()), before); // a hint points, it does not play
    }
}

// Ctrl+H on the board flips bit 7 (candidate 8) of (0,0) and shows no box, so the hint's shortcut
// leaves that key to the board.
TEST_F(THintTest, CtrlHStillTogglesCandidate8OnTheBoard) {
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    ASSERT_TRUE(Form->meHint->isEnabled());
    Form->Board->SetSelectedCell(Form->Board->GetCell(0, 0));
    Form->Board->setFocus();
    const uint16_t before = Grid().GetCell(0, 0)->GetPossible();
    QTest::keyClick(Form->Board, Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(Grid().GetCell(0, 0)->GetPossible(), before ^ (1u << 7));
    EXPECT_TRUE(Boxes.empty());
}

// With candidates shown, a 7 that a given rules out becomes the first step found, ahead of the
// hidden single.
TEST_F(THintTest, ShownCandidatesMakeTheFirstCrossingOutTheHint) {
    Form->ApplyLanguage(LanguageEnglish);
    Form->meShowCandidates->trigger();
    Form->meHint->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(Boxes[0].Text.startsWith("Hidden single")) << Boxes[0].Text.toStdString();
    // The selected cell still holds a 7 that a given 7 of its row, column or square rules out.
    const TPoint cell = Selected();
    ASSERT_NE(cell.X, -1);
    EXPECT_TRUE(Grid().GetCell(cell.X, cell.Y)->GetPossible() & (1u << 6));
    EXPECT_NE(SolutionValue(cell.X, cell.Y), 7);
}

// Each case resets the user's grid from the root and then sets candidate masks. At (4,6) the
// solution is 3 (row "961537284"), so a lone 1 is wrong. At (2,5) it is 3 (row "713924856"),
// crossed out by clearing bit 2. At (8,1) it is 8, so a lone 2 is wrong.
TEST_F(THintTest, GridThatDisagreesWithTheSolutionGetsItsFirstWrongCellSelected) {
    struct TEntry {
        int X, Y;
        unsigned Mask;
    };
    struct TCase {
        const char* Name;
        std::vector<TEntry> Entries;
        TPoint Wrong;
    };
    const TCase cases[] = {
        {"a wrong value", {{4, 6, 1u << 0}}, {4, 6}},
        {"the right value crossed out", {{2, 5, 0x1FF & ~(1u << 2)}}, {2, 5}},
        // Reading order: row 2 before row 7.
        {"two wrong values", {{4, 6, 1u << 0}, {8, 1, 1u << 1}}, {8, 1}},
    };
    // The message must be the same plain sentence in each language, for every case.
    for (uint8_t language : {LanguageEnglish, LanguageFrench}) {
        Form->ApplyLanguage(language);
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name);
            Boxes.clear();
            Grid().Assign(&Form->Board->RootTable());
            for (const TEntry& entry : c.Entries)
                Grid().GetCell(entry.X, entry.Y)->SetPossible(static_cast<uint16_t>(entry.Mask));
            Form->meHint->trigger();
            EXPECT_EQ(Selected(), c.Wrong);
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_EQ(Boxes[0].Text,
                      QString::fromUtf8(language == LanguageFrench
                                            ? "La case sélectionnée ne s'accorde pas avec la solution."
                                            : "The selected cell does not agree with the solution."));
        }
    }
}
