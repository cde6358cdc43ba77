// Playing as people expect: undo and redo through the menus, the puzzle by
// the clipboard, candidates filled and cleaned up, the game kept across runs,
// and a size change that leaves no stale solution behind.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstring>

#include "AppFixture.h"
#include "PuzzleFixtures.h"
#include "app/SavedGame.h"
#include "app/uNewPuzzle.h"
#include "board/TSudoku9x9.h"
#include "model/PuzzleText.h"
#include "solver/EliminationRound.h"

namespace {

// Puzzles of zendrik-cli generate --seed 7.
const char* const Puzzle6 = "5..61........3.4.61.6.4........25..1";
// Dots counts this line's open cells, so 81 minus Dots(Puzzle9) is the number of givens the tests
// expect after loading it.
const char* const Puzzle9 =
    ".1.34.....392...5..2.5...8..8...46....1...9....68...1..4...6.7..6...132.....83.9.";
// The adjacent literals join into a single line, so the paste reads one 16-column puzzle, and its
// copy must come back as 256 characters.
const char* const Puzzle16 =
    "LJ..MH...A...I......O.....BMGA.K..C..AB..........AOB..JD.....LFP.F.I...G..DE.PA..N.H.O...M.L..I..."
    "L..C.P.HNI..KO..KCF.E.JPG..H....I..NHO.K.PJB..JB..PDG.C.A..M...M..C.L...J.P.N..PA.IJ..F...H.C.ILB."
    "....PD..NKM..........EH..G..G.DOKP.....N......N...D...IJ..BL";

// Drives the main window the way a user would, through its menu actions, the clipboard and key
// clicks on the board, then checks the board's tables and the window's widgets.
class TGameTest : public TAppTest {
protected:
    // The base setup runs first so that Form exists before the language is applied to it.
    void SetUp() override {
        TAppTest::SetUp();
        Form->ApplyLanguage(0); // the messages' texts, as at the first activation
    }

    // Grid is looked up again on every call, so after a paste or a size change it follows the
    // table the board now shows.
    TSudoku9x9& Board() { return *Form->Board; }
    TSU99Table& Grid() { return *Board().Table(); }

    // Goes through the paste action itself, so the same checks and messages run as for a user's
    // paste.
    void Paste(const QString& AText) {
        QApplication::clipboard()->setText(AText);
        Form->mePastePuzzle->trigger();
    }

    // X is the column and Y the row, in the order GetCell takes them.
    void Select(int X, int Y) { Board().SetSelectedCell(Board().GetCell(X, Y)); }
    void Key(Qt::Key AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier) {
        QTest::keyClick(&Board(), AKey, AModifiers);
    }
    // Counts the nonzero cells of the root table, which keeps the puzzle as loaded, so entries in
    // the user's copy never change the result.
    int Givens() const {
        const TSU99Table& root = Form->Board->RootTable();
        int count = 0;
        for (int x = 0; x < root.ColCount(); ++x)
            for (int y = 0; y < root.RowCount(); ++y) count += root.GetCell(x, y)->GetBinValue() != 0;
        return count;
    }
};

// Each dot is an open cell, so for a puzzle of n columns, n*n minus Dots gives its givens.
int Dots(const char* AText) {
    return static_cast<int>(std::count(AText, AText + std::strlen(AText), '.'));
}

// Each case starts from fresh windows already holding Puzzle9, so a refused line can be shown to
// leave that board unchanged and an accepted one to replace it.
TEST_F(TGameTest, PastedLinesBecomeThePuzzleOrAreRefusedByName) {
    struct TCase {
        QString Line;
        int ColCount;    // 0: refused
        int Givens;
        const char* Fault; // part of the message when refused
    };
    // Reads Puzzle9 into a table and takes its mask string, a second text form of the same puzzle
    // that must load with the same givens.
    const std::string mask9 = [] {
        TSU99Table table;
        TPuzzleShape shape;
        ReadPuzzleLine(Puzzle9, TPuzzleFormat::Auto, 0, table, shape);
        return table.GetMaskString();
    }();
    std::string repeated = Puzzle9;
    // Row 0 is the first row, so the message is expected to name it as row 1.
    repeated[0] = '1'; // a second 1 in row 0
    // The 6-column line is wrapped in blank space and followed by a second line, and only its
    // first line must be read. The fault "11" matches the eleven characters of "hello world". An
    // empty fault is contained in any text, so for the empty line only the single box and the
    // unchanged board are checked.
    const TCase cases[] = {
        {Puzzle9, 9, 81 - Dots(Puzzle9), ""},
        {QString::fromStdString(mask9), 9, 81 - Dots(Puzzle9), ""},
        {QString("\n  ") + Puzzle6 + "  \nsecond line", 6, 36 - Dots(Puzzle6), ""},
        {Puzzle16, 16, 256 - Dots(Puzzle16), ""},
        {"hello world", 0, 0, "11"},
        {"", 0, 0, ""},
        {QString::fromStdString(repeated), 0, 0, "row 1"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line.toStdString());
        // New windows need the language again, since SetUp applied it only to the previous Form.
        MakeWindows();
        Form->ApplyLanguage(0);
        Boxes.clear();
        // Loading Puzzle9 must show no box, so any box seen after the second paste comes from the
        // case's line.
        Paste(Puzzle9);
        ASSERT_TRUE(Boxes.empty());
        const std::vector<uint16_t> before = Masks(Board().RootTable());
        Paste(c.Line);
        if (c.ColCount == 0) {
            ASSERT_EQ(Boxes.size(), 1u);
            EXPECT_TRUE(Boxes[0].Text.contains(c.Fault)) << Boxes[0].Text.toStdString();
            EXPECT_EQ(Masks(Board().RootTable()), before) << "the board stays as it was";
            continue;
        }
        EXPECT_TRUE(Boxes.empty());
        EXPECT_EQ(Grid().ColCount(), c.ColCount);
        EXPECT_EQ(Givens(), c.Givens);
        // The root table keeps the givens apart from the user's entries.
        EXPECT_NE(&Grid(), &Board().RootTable()) << "the user plays in a copy";
        EXPECT_FALSE(Form->btSolution->isHidden());
        EXPECT_FALSE(Form->btPrint->isHidden());
        EXPECT_FALSE(Form->lbLevel->text().isEmpty());
        EXPECT_TRUE(Form->meHint->isEnabled());
        // The new-puzzle dialog follows the pasted size, and its inside width must divide the
        // column count.
        EXPECT_EQ(Form->fmNewPuzzle->udColCount->Position(), c.ColCount);
        EXPECT_EQ(Form->fmNewPuzzle->LastColCount, c.ColCount);
        EXPECT_EQ(Grid().ColCount() % Form->fmNewPuzzle->udInsideTableWidth->Position(), 0);
        EXPECT_FALSE(Board().CanUndo());
        // Copy gives the character form back.
        Form->meCopyPuzzle->trigger();
        // The copy holds one character per cell: 81 for the mask form, and 36 for the 6-column
        // line, without its blank space or second line.
        EXPECT_EQ(QApplication::clipboard()->text().size(), c.ColCount * c.ColCount);
    }
}

// One game runs through fill, undo, redo, a placement with clean-up, restart and checking, and
// each step relies on the grid the previous step left.
TEST_F(TGameTest, MenusUndoAndRedoFillCleanUpAndRestart) {
    Paste(Puzzle9);
    EXPECT_FALSE(Form->meUndo->isEnabled());
    const std::vector<uint16_t> start = Masks(Grid());

    // Fill: the solver's round over the values, undone in one step.
    Form->meFillCandidates->trigger();
    // The expected candidates come from the solver's elimination round run on a copy of the
    // givens, apart from the menu's own code.
    TSU99Table expected;
    expected.Assign(&Board().RootTable());
    const TPossibleBinMasks round = EliminationRound(expected);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) EXPECT_EQ(Grid().GetCell(x, y)->GetPossible(), round[x][y]) << x << "," << y;
    EXPECT_TRUE(Form->meUndo->isEnabled());
    const std::vector<uint16_t> filled = Masks(Grid());
    // A single undo brings back the unfilled grid, so the whole fill is one history step.
    Form->meUndo->trigger();
    EXPECT_EQ(Masks(Grid()), start);
    EXPECT_TRUE(Form->meRedo->isEnabled());
    Form->meRedo->trigger();
    EXPECT_EQ(Masks(Grid()), filled);

    // Clean-up after a placement joins the key's step.
    Form->meAutoClean->trigger();
    // One trigger turns clean-up on, so it starts off.
    ASSERT_TRUE(Form->meAutoClean->isChecked());
    Select(0, 0); // open in Puzzle9; its solution holds 8 there
    Key(Qt::Key_8);
    // Candidate 8 is bit 0x80 (1 << 7). Placing 8 at (0,0) must clear it from the other eight
    // cells of row 0 and of column 0, and from (1,1) in the same square.
    for (int i = 1; i < 9; ++i) {
        EXPECT_EQ(Grid().GetCell(i, 0)->GetPossible() & 0x80, 0) << "row " << i;
        EXPECT_EQ(Grid().GetCell(0, i)->GetPossible() & 0x80, 0) << "column " << i;
    }
    EXPECT_EQ(Grid().GetCell(1, 1)->GetPossible() & 0x80, 0) << "square";
    // One undo removes both the 8 and its clean-up, so they form a single step.
    Form->meUndo->trigger();
    EXPECT_EQ(Masks(Grid()), filled);

    // Restart: back to the givens, and undone.
    Key(Qt::Key_8);
    Form->meRestartClick();
    EXPECT_EQ(Masks(Grid()), start);
    Form->meUndo->trigger();
    EXPECT_EQ(Grid().GetCell(0, 0)->GetValue(), 8);

    // Check entries marks a wrong value.
    Select(2, 0);
    // The candidates are kept from before the wrong entry, so the undo below can be checked
    // against them.
    const uint16_t open = Grid().GetCell(2, 0)->GetPossible();
    Key(Qt::Key_1); // the solution holds 5 there
    Form->meCheckEntries->trigger();
    EXPECT_EQ(Board().MarkedCells(), (TPointArray{{2, 0}}));
    // Ctrl+Z with the focus on the board reaches the menu, not the board.
    Form->show();
    QApplication::setActiveWindow(Form.get());
    Board().setFocus();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Grid().GetCell(2, 0)->GetPossible(), open);
    EXPECT_TRUE(Board().MarkedCells().empty());
}

// Leaves a game with filled candidates, an 8, a Ctrl+3 key and an undone 2, so a redo is still
// pending when the game is saved.
TEST_F(TGameTest, GameComesBackInTheNextRun) {
    Paste(Puzzle9);
    Form->meFillCandidates->trigger();
    Select(0, 0);
    Key(Qt::Key_8);
    Key(Qt::Key_3, Qt::ControlModifier);
    Select(4, 4);
    Key(Qt::Key_2);
    Form->meUndo->trigger();
    const std::vector<uint16_t> grid = Masks(Grid());
    const auto steps = Board().History().Steps();
    const int position = Board().History().Position();
    const QString level = Form->lbLevel->text();
    // FlushGame writes the game file now, and MakeWindows then builds new windows that load it.
    Form->FlushGame();
    ASSERT_TRUE(QFile::exists(GameFile()));

    MakeWindows();
    EXPECT_EQ(Masks(Grid()), grid);
    EXPECT_EQ(Board().History().Steps(), steps);
    EXPECT_EQ(Board().History().Position(), position);
    EXPECT_EQ(Form->lbLevel->text(), level);
    EXPECT_FALSE(Form->btSolution->isHidden());
    EXPECT_TRUE(Form->meRedo->isEnabled());
    // The givens come back as well as the user's grid.
    EXPECT_EQ(Givens(), 81 - Dots(Puzzle9));
    Form->meRedo->trigger();
    EXPECT_EQ(Grid().GetCell(4, 4)->GetValue(), 2);
}

// Each bad file must be moved aside unchanged under the ".bad" name and reported once, and the
// game must start as on a first run.
TEST_F(TGameTest, BadSavedGamesAreSetAside) {
    // Serializes a 4-column game, then raises its version from 1 to 2 in the JSON text, so the
    // file reads well but claims a later format.
    const QByteArray later = [] {
        TSavedGame game;
        game.ColCount = 4;
        game.InsideTableWidth = 2;
        game.Givens.assign(16, 0xF);
        game.Grid.assign(16, 0xF);
        return GameToJson(game).replace("\"version\":1", "\"version\":2");
    }();
    const struct {
        const char* Name;
        QByteArray Text;
        const char* Message;
    } cases[] = {
        {"not JSON", "{\"format\": \"zendrik-g", "could not be read"},
        {"cell out of range",
         R"({"format":"zendrik-game","version":1,"colCount":4,"insideTableWidth":2,"level":0,)"
         R"("givens":[15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15],)"
         R"("grid":[15,15,15,15,15,15,15,15,15,15,15,15,15,15,15,15],"solution":[],)"
         R"("history":{"position":1,"steps":[[7,0,15,1]]}})",
         "could not be read"},
        {"later version", later, "later version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Removes the copy left by the previous case, so the check reads this case's bytes.
        QFile::remove(GameFile() + ".bad");
        {
            QFile file(GameFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.Text);
        }
        Boxes.clear();
        MakeWindows();
        EXPECT_FALSE(QFile::exists(GameFile()));
        QFile bad(GameFile() + ".bad");
        ASSERT_TRUE(bad.open(QIODevice::ReadOnly));
        EXPECT_EQ(bad.readAll(), c.Text);
        // By this activation exactly one box has been shown, and it names the kind of fault.
        Form->FormActivate();
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_TRUE(Boxes[0].Text.contains(c.Message)) << Boxes[0].Text.toStdString();
        EXPECT_EQ(Grid().ColCount(), 9) << "started as on a first run";
        EXPECT_TRUE(Form->btSolution->isHidden());
    }
}

TEST_F(TGameTest, SizeChangeLeavesNoStaleSolution) {
    Paste(Puzzle9);
    ASSERT_FALSE(Form->btSolution->isHidden());
    // The board resizes at once, and everything that belonged to the 9-column puzzle must go with
    // it: the solution, printing, the level and the hint.
    Form->fmNewPuzzle->udColCount->StepUp(); // 9 -> 10
    EXPECT_EQ(Grid().ColCount(), 10);
    EXPECT_TRUE(Form->btSolution->isHidden());
    EXPECT_FALSE(Form->btSolution->isEnabled());
    EXPECT_TRUE(Form->btPrint->isHidden());
    EXPECT_TRUE(Form->lbLevel->text().isEmpty());
    EXPECT_FALSE(Form->meHint->isEnabled());
    Form->FlushGame();
    EXPECT_FALSE(QFile::exists(GameFile())) << "an emptied board is no game to restore";
}

TEST_F(TGameTest, HighlightsStartOffAndTheChoiceIsSaved) {
    // The choice must come back in new windows, so it is stored outside the Form.
    EXPECT_FALSE(Form->meHighlights->isChecked());
    EXPECT_FALSE(Board().Highlights());
    Form->meHighlights->trigger();
    EXPECT_TRUE(Board().Highlights());
    MakeWindows();
    EXPECT_TRUE(Form->meHighlights->isChecked());
    EXPECT_TRUE(Board().Highlights());
}

} // namespace
