// The Edit menu and the Play menu's aids: undo and redo, the puzzle through
// the clipboard, candidates filled in and cleaned up, highlights, restart
// and the check of the entries. New menus carry no "&": Alt with a letter
// reaches the board as that letter, a value.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <optional>

#include "Main.h"
#include "MessageBoxes.h"
#include "Settings.h"
#include "board/TSudoku9x9.h"
#include "model/Exceptions.h"
#include "model/PuzzleText.h"
#include "solver/EliminationRound.h"
#include "solver/Explain.h"
#include "solver/Rating.h"
#include "uNewPuzzle.h"

namespace {

const char* const AutoCleanKey = "RemoveCandidatesAsPlaced";
const char* const HighlightsKey = "Highlights";

// Lays the masks of a round into the grid; the round never empties a cell.
void LayMasks(TSU99Table& ATable, const TPossibleBinMasks& AMasks) {
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y) ATable.GetCell(x, y)->TrySetPossible(AMasks[x][y]);
}

QAction* CheckableOption(QMenu* AMenu, const char* AKey) {
    QAction* action = AMenu->addAction(AKey);
    action->setCheckable(true);
    action->setChecked(OpenSettings()->value(AKey, false).toBool());
    return action;
}

} // namespace

void TForm1::CreatePlayMenus() {
    // Ctrl with a letter from A to P toggles a candidate on the board and
    // Ctrl+C is one of them: Z, Y and V are free, Copy has no key.
    meEdit = new QMenu("meEdit", this);
    menuBar()->insertMenu(mePlay->menuAction(), meEdit);
    meUndo = meEdit->addAction("meUndo");
    meUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(meUndo, &QAction::triggered, this, &TForm1::meUndoClick);
    meRedo = meEdit->addAction("meRedo");
    meRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(meRedo, &QAction::triggered, this, &TForm1::meRedoClick);
    meEdit->addSeparator();
    meCopyPuzzle = meEdit->addAction("meCopyPuzzle");
    connect(meCopyPuzzle, &QAction::triggered, this, &TForm1::meCopyPuzzleClick);
    mePastePuzzle = meEdit->addAction("mePastePuzzle");
    mePastePuzzle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(mePastePuzzle, &QAction::triggered, this, &TForm1::mePastePuzzleClick);

    mePlay->addSeparator();
    meFillCandidates = mePlay->addAction("meFillCandidates");
    connect(meFillCandidates, &QAction::triggered, this, &TForm1::meFillCandidatesClick);
    meAutoClean = CheckableOption(mePlay, AutoCleanKey);
    connect(meAutoClean, &QAction::triggered, this, &TForm1::meAutoCleanClick);
    meHighlights = CheckableOption(mePlay, HighlightsKey);
    connect(meHighlights, &QAction::triggered, this, &TForm1::meHighlightsClick);
    Board->SetHighlights(meHighlights->isChecked());
    meCheckEntries = mePlay->addAction("meCheckEntries");
    connect(meCheckEntries, &QAction::triggered, this, &TForm1::meCheckEntriesClick);
    meRestart = mePlay->addAction("meRestart");
    connect(meRestart, &QAction::triggered, this, &TForm1::meRestartClick);
    BoardHistoryChange();
}

void TForm1::BoardHistoryChange() {
    meUndo->setEnabled(Board->CanUndo());
    meRedo->setEnabled(Board->CanRedo());
    ScheduleGameSave();
}

void TForm1::meUndoClick() {
    if (!FShowingSolution) Board->Undo();
}

void TForm1::meRedoClick() {
    if (!FShowingSolution) Board->Redo();
}

void TForm1::AutoCleanAfter(int AX, int AY) {
    if (!meAutoClean->isChecked()) return;
    TSU99Table& table = *Board->Table();
    if (table.GetCell(AX, AY)->GetBinValue() == 0) return;
    // Called from the key's change: the removals join its step.
    const TPointArray placed{{AX, AY}};
    Board->ChangeCells([&] { LayMasks(table, EliminationRound(table, &placed)); });
}

void TForm1::meFillCandidatesClick() {
    if (FShowingSolution) return;
    TSU99Table& table = *Board->Table();
    Board->ChangeCells([&] {
        // From the values alone: every open cell starts from all candidates.
        for (int x = 0; x < table.ColCount(); ++x)
            for (int y = 0; y < table.RowCount(); ++y)
                if (TSUCell* cell = table.GetCell(x, y); cell->GetBinValue() == 0) cell->TrySetPossible(0xFFFF);
        LayMasks(table, EliminationRound(table));
    });
    Board->update();
}

void TForm1::meRestartClick() {
    if (FShowingSolution) return;
    TSU99Table& table = *Board->Table();
    const TSU99Table& root = *table.Root();
    if (&root == &table || root.ColCount() != table.ColCount()) return;
    Board->ChangeCells([&] {
        for (int x = 0; x < table.ColCount(); ++x)
            for (int y = 0; y < table.RowCount(); ++y)
                table.GetCell(x, y)->TrySetPossible(root.GetCell(x, y)->GetPossible());
    });
    Board->update();
}

void TForm1::meCheckEntriesClick() {
    const TSU99Table* solution = FirstSolved(*SolutionTable);
    const TSU99Table& grid = *Board->Table();
    if (solution == nullptr || FShowingSolution || solution->ColCount() != grid.ColCount()) return;
    TPointArray wrong;
    for (int y = 0; y < grid.RowCount(); ++y)
        for (int x = 0; x < grid.ColCount(); ++x) {
            const uint16_t value = grid.GetCell(x, y)->GetBinValue();
            if (value != 0 && value != solution->GetCell(x, y)->GetBinValue()) wrong.push_back({x, y});
        }
    Board->SetMarkedCells(wrong);
    if (wrong.empty()) ShowMessageBox(TMessageKind::Information, this, CheckAllRightText);
}

void TForm1::meAutoCleanClick() {
    if (WriteSetting(AutoCleanKey, meAutoClean->isChecked())) return;
    ShowSettingsError(SaveErrorText);
}

void TForm1::meHighlightsClick() {
    Board->SetHighlights(meHighlights->isChecked());
    if (WriteSetting(HighlightsKey, meHighlights->isChecked())) return;
    ShowSettingsError(SaveErrorText);
}

void TForm1::meCopyPuzzleClick() {
    // The character form: it reads back as the same grid, where a mask
    // string of a 4 x 4 or 8 x 8 grid is as long as a larger grid's line.
    QApplication::clipboard()->setText(QString::fromStdString(GridToChars(*Board->Table()->Root())));
}

void TForm1::mePastePuzzleClick() {
    if (FShowingSolution || (fmNewPuzzle && fmNewPuzzle->Running())) return;
    // The first line that holds anything, as the command-line tool reads it.
    QString line;
    for (const QString& text : QApplication::clipboard()->text().split('\n'))
        if (!text.trimmed().isEmpty()) {
            line = text.trimmed();
            break;
        }
    const TLanguage language = CurrentLanguage == 1 ? TLanguage::French : TLanguage::English;
    TSU99Table puzzle;
    std::optional<QString> fault;
    try {
        TPuzzleShape shape;
        ReadPuzzleLine(line.toStdString(), TPuzzleFormat::Auto, 0, puzzle, shape);
        if (const auto repeated = DescribeRepeatedValue(puzzle, language)) throw Exception(*repeated);
    } catch (const std::exception& e) {
        fault = PasteErrorText.arg(QString::fromStdString(e.what()));
    }
    std::unique_ptr<TSU99Table> rated;
    if (!fault) {
        rated = RatePuzzle(puzzle);
        if (!rated) fault = PasteNoSolutionText;
    }
    if (fault) {
        ShowMessageBox(TMessageKind::Error, this, *fault);
        return;
    }
    LayPuzzle(puzzle, nullptr, std::move(rated));
}
