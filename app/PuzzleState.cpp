// What the main window shows about the puzzle on the board: a puzzle laid
// on it (from the dialog, the clipboard or the saved game) and its end.
#include <QAction>
#include <QLabel>
#include <QPushButton>

#include "Main.h"
#include "board/TSudoku9x9.h"
#include "model/Exceptions.h"
#include "solver/Rating.h"
#include "uNewPuzzle.h"

void TForm1::PuzzleShown() {
    FHasPuzzle = true;
    FSolvedShown = false;
    meHint->setEnabled(true);
    btSolution->setEnabled(true);
    btSolution->show();
    btPrint->setEnabled(true);
    btPrint->show();
    lbLevelCaption->show();
    lbLevel->show();
    UpdateLevelLabel();
    Board->SetMarkedCells({});
    Board->ClearHistory();
    ScheduleGameSave();
}

void TForm1::PuzzleDropped() {
    // The rated puzzle is gone with the grid it was laid in: Solution would
    // draw the old solution over the new grid, and Print send an empty grid
    // at the old level.
    btSolutionMouseUp();
    FHasPuzzle = false;
    // Emptied in place: a running generation loop holds on to this grid.
    SolutionTable->Clear();
    btSolution->setEnabled(false);
    btSolution->hide();
    btPrint->hide();
    lbLevelCaption->hide();
    lbLevel->clear();
    lbLevel->hide();
    meHint->setEnabled(false);
    Board->SetMarkedCells({});
    Board->ClearHistory();
    ScheduleGameSave();
}

std::unique_ptr<TSU99Table> TForm1::RatePuzzle(const TSU99Table& APuzzle) {
    auto rated = std::make_unique<TSU99Table>();
    try {
        RateAsNewPuzzle(APuzzle, *rated);
    } catch (const Exception&) {
        return nullptr; // logic emptied a cell: no solution anywhere
    }
    if (FirstSolved(*rated) == nullptr && SearchFinished(*rated)) return nullptr;
    return rated;
}

void TForm1::LayPuzzle(const TSU99Table& APuzzle, const TPossibleBinMasks* AGrid,
                       std::unique_ptr<TSU99Table> ARated) {
    btSolutionMouseUp();
    TSU99Table& root = Board->RootTable();
    Board->SetTable(&root);
    root.Assign(&APuzzle);
    root.ClearChildren();
    // Never called while the dialog's loop runs (it holds on to the grid).
    SolutionTable = std::move(ARated);
    TSU99Table& work = TSU99Table::CreateChild(root);
    work.Assign(&root);
    // A cell the user emptied comes back empty, as the board keeps it.
    if (AGrid != nullptr && AGrid->size() == work.ColCount())
        for (int x = 0; x < work.ColCount(); ++x)
            for (int y = 0; y < work.RowCount(); ++y) work.GetCell(x, y)->TrySetPossible((*AGrid)[x][y]);
    Board->SetTable(&work);
    // The dialog's spinners follow the grid quietly: their change checks
    // would empty the board.
    if (fmNewPuzzle) {
        fmNewPuzzle->udColCount->Init(fmNewPuzzle->udColCount->Min(), fmNewPuzzle->udColCount->Max(),
                                      root.ColCount());
        fmNewPuzzle->udInsideTableWidth->Init(fmNewPuzzle->udInsideTableWidth->Min(),
                                              fmNewPuzzle->udInsideTableWidth->Max(), root.InsideTableWidth());
        fmNewPuzzle->LastColCount = root.ColCount();
    }
    PuzzleShown();
    Board->update();
}
