#pragma once
// The board: draws one grid of its own grid tree as a square of cells, marks
// rows, columns and squares holding a value twice, replays the step log, and
// lets the user select a cell and type values or toggle candidates into it.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>

#include "board/PlayHistory.h"
#include "model/Table.h"

class TValuePicker;

enum class TBoardDrawDetails : uint8_t {
    ddNone,
    ddPossible,
    ddExclusivePossible,
    ddColExclusivePossible,
    ddRowExclusivePossible
};

class TSudoku9x9 : public QWidget {
    Q_OBJECT

public:
    explicit TSudoku9x9(QWidget* AParent = nullptr);
    ~TSudoku9x9() override;

    // ---- the grid ----
    // The board owns the root of its grid tree; Table points at one grid of
    // that tree. When Table is freed behind the board's back (its parent
    // rebuilt or cleared), the tree reports it and Table falls back to the
    // root. Setting nullptr points Table at the root; setting a grid of
    // another tree raises Exception. Neither repaints.
    TSU99Table* Table() const { return FTable; }
    void SetTable(TSU99Table* ATable);
    TSU99Table& RootTable() const { return *FRoot; }
    int ColCount() const { return Table()->ColCount(); }
    int RowCount() const { return Table()->RowCount(); }
    // Table's cell, or nullptr outside the grid.
    TSUCell* GetCell(int X, int Y) const;
    // The cell under a client point, by the sizes of the last paint.
    TSUCell* CellAt(int X, int Y) const;

    // ---- selection ----
    // The selection is kept as a column and row, not as a cell object, so it
    // can never outlive the cells of a rebuilt grid: SelectedCell() is the
    // cell at that place in Table as it is now. When Table is pointed at
    // another grid, or rebuilt, the selection moves to the cell at the same
    // column and row; when that place is outside the grid it is dropped.
    TSUCell* SelectedCell() const;
    // A cell of Table or nullptr; a cell that is not one of Table's clears
    // the selection.
    void SetSelectedCell(TSUCell* ACell);

    // ---- drawing ----
    int GridSize() const { return FGridSize; }
    int CellSize() const { return FCellSize; }
    TBoardDrawDetails DrawDetails() const { return FDrawDetails; }
    void SetDrawDetails(TBoardDrawDetails ADrawDetails);
    // The shown step of Table's log, or -1 for the grid itself. Reading
    // lowers a stored index that the log no longer reaches.
    int VisibleOperation();
    void SetVisibleOperation(int AIndex);

    // ---- operations ----
    void ClearBoard();
    // Solves a copy of Table as its only child; Table keeps its cells.
    void Solve(bool ABranch, int AMaxSolutions, uint8_t AExtra);
    // Copies the solved values of another board of the same geometry.
    void Assign(const QObject* Source);
    // Writes an 8-bit BMP of the board, whatever the file name says.
    void SaveAsPNG(const QString& FileName);

    // The key handling of the board, on a Windows virtual-key code; key
    // events of the widget arrive here after translation.
    void KeyDown(uint16_t& Key, bool Ctrl);

    // ---- history ----
    // Runs AChange and records what it did to Table's cells as one step of
    // the history (nothing when no mask changed). A change made while another
    // is being recorded, such as an OnCellChange handler's during a key,
    // joins that step. Every key that changes a cell goes through here.
    void ChangeCells(const std::function<void()>& AChange);
    bool CanUndo() const { return FHistory.CanUndo(); }
    bool CanRedo() const { return FHistory.CanRedo(); }
    void Undo();
    void Redo();
    // A fresh history for another puzzle; also for restoring a saved one.
    TPlayHistory& History() { return FHistory; }
    void ClearHistory();

    // ---- play aids, all off at creation ----
    // Tints the selected cell's row, column and square, and the cells that
    // hold its value.
    bool Highlights() const { return FHighlights; }
    void SetHighlights(bool AOn);
    // Cells whose values are drawn as wrong, until the next change of a cell.
    const TPointArray& MarkedCells() const { return FMarkedCells; }
    void SetMarkedCells(TPointArray ACells);
    // A right-button press opens a popup of the grid's values for the
    // selected cell; its Clear button carries this caption.
    void SetPickerClearCaption(const QString& ACaption) { FPickerClearCaption = ACaption; }
    // What a pick does: the key of that value (0 clears), so that a refusal
    // reaches OnCellError as a key's does.
    void PickValue(int AValue);
    // The popup while it is open (for tests), else nullptr.
    TValuePicker* OpenPicker() const;

    // ---- events ----
    std::function<void(TSudoku9x9& Sender, int X, int Y)> OnCellChange;
    std::function<void(TSudoku9x9& Sender, int X, int Y)> OnCellError;
    // Fired before the board handles a key; a handler may change the key.
    std::function<void(TSudoku9x9& Sender, uint16_t& Key, bool Ctrl)> OnKeyDown;
    std::function<void(TSudoku9x9& Sender, uint16_t& Key, bool Ctrl)> OnKeyUp;
    // Fired before a mouse press selects.
    std::function<void(TSudoku9x9& Sender)> OnMouseDown;
    // Fired after a step was recorded, undone or redone, and after the
    // history was cleared or restored.
    std::function<void(TSudoku9x9& Sender)> OnHistoryChange;

protected:
    bool event(QEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;
    void keyReleaseEvent(QKeyEvent* AEvent) override;

private:
    void Paint(QPainter& APainter);
    // Lets go of what the tree no longer holds: a freed Table, a selection
    // outside Table's grid.
    void TreeChanged();
    void DropSelectionOutsideTable();
    void HistoryChanged();
    void ShowPicker(const QPoint& AGlobal);

    std::unique_ptr<TSU99Table> FRoot;
    TSU99Table* FTable = nullptr;
    int FSelectedCol = -1; // -1: nothing selected
    int FSelectedRow = -1;
    int FGridSize = 0;
    int FCellSize = 0;
    TBoardDrawDetails FDrawDetails = TBoardDrawDetails::ddNone;
    int FVisibleOperation = 0;
    TPlayHistory FHistory;
    bool FRecording = false;
    bool FHighlights = false;
    TPointArray FMarkedCells;
    QString FPickerClearCaption = QStringLiteral("Clear");
    QPointer<TValuePicker> FPicker;
};
