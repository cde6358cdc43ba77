#include "board/TSudoku9x9.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>
#include <string>

#include "board/ValuePicker.h"
#include "board/VirtualKeys.h"
#include "model/Exceptions.h"

namespace {

bool InTree(const TSU99Table& ANode, const TSU99Table* ATarget) {
    for (const auto& child : ANode.FChildren)
        if (child.get() == ATarget || InTree(*child, ATarget)) return true;
    return false;
}

bool InRange(uint16_t AKey, uint16_t AFirst, uint16_t ALast) {
    return AKey >= AFirst && AKey <= ALast;
}

bool IsClearKey(uint16_t AKey) {
    return AKey == VirtualKey::Numpad0 || AKey == VirtualKey::Decimal || AKey == VirtualKey::Delete;
}

// The digit row, the letters, and the run from keypad 1 to F11 (the keypad's
// digits and operators, then the function keys).
bool IsHandledKey(uint16_t AKey) {
    return InRange(AKey, VirtualKey::Digit0, VirtualKey::Digit9) ||
           InRange(AKey, VirtualKey::LetterA, VirtualKey::LetterZ) ||
           InRange(AKey, VirtualKey::Numpad1, VirtualKey::F11) || IsClearKey(AKey);
}

// The first code of the run a Ctrl key toggles from; 0 when it toggles nothing.
int ToggleBase(uint16_t AKey) {
    if (InRange(AKey, VirtualKey::Digit1, VirtualKey::Digit9)) return VirtualKey::Digit1;
    if (InRange(AKey, VirtualKey::LetterA, VirtualKey::LetterZ)) return VirtualKey::LetterA;
    if (InRange(AKey, VirtualKey::Numpad1, VirtualKey::F11)) return VirtualKey::Numpad1;
    return 0;
}

} // namespace

TSudoku9x9::TSudoku9x9(QWidget* AParent)
    : QWidget(AParent), FRoot(std::make_unique<TSU99Table>()), FTable(FRoot.get()) {
    FRoot->OnTreeChange = [this] { TreeChanged(); };
    // Not in the tab order: the board takes the focus from a mouse press only.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TSudoku9x9::~TSudoku9x9() = default;

// ---- the grid ----

void TSudoku9x9::SetTable(TSU99Table* ATable) {
    if (ATable == nullptr) ATable = FRoot.get();
    if (ATable != FRoot.get() && !InTree(*FRoot, ATable))
        throw Exception("The board can only show a grid of its own grid tree");
    FTable = ATable;
    DropSelectionOutsideTable();
}

void TSudoku9x9::TreeChanged() {
    // Only the address is compared: a freed Table is never dereferenced.
    if (FTable != FRoot.get() && !InTree(*FRoot, FTable)) FTable = FRoot.get();
    DropSelectionOutsideTable();
}

TSUCell* TSudoku9x9::GetCell(int X, int Y) const {
    const TSU99Table* table = Table();
    if (X < 0 || Y < 0 || X >= table->ColCount() || Y >= table->RowCount()) return nullptr;
    return table->GetCell(X, Y);
}

TSUCell* TSudoku9x9::CellAt(int X, int Y) const {
    if (FCellSize <= 0) return nullptr;
    if (X < 0 || Y < 0 || X >= FGridSize || Y >= FGridSize) return nullptr;
    return GetCell(X / FCellSize, Y / FCellSize);
}

// ---- selection ----

TSUCell* TSudoku9x9::SelectedCell() const {
    if (FSelectedCol < 0) return nullptr;
    return GetCell(FSelectedCol, FSelectedRow);
}

void TSudoku9x9::DropSelectionOutsideTable() {
    if (GetCell(FSelectedCol, FSelectedRow) == nullptr) FSelectedCol = FSelectedRow = -1;
}

void TSudoku9x9::SetSelectedCell(TSUCell* ACell) {
    TSUCell* current = SelectedCell();
    if (ACell == current) return;
    // Only the address is compared: a stale pointer is never dereferenced.
    TPoint pos{-1, -1};
    if (ACell != nullptr) Table()->FindCell(ACell, pos);
    if (pos.X < 0 && current == nullptr) return;
    FSelectedCol = pos.X;
    FSelectedRow = pos.Y;
    update();
}

// ---- drawing options ----

void TSudoku9x9::SetDrawDetails(TBoardDrawDetails ADrawDetails) {
    if (ADrawDetails == FDrawDetails) return;
    FDrawDetails = ADrawDetails;
    update();
}

int TSudoku9x9::VisibleOperation() {
    const int count = Table()->SolveStateCount();
    if (FVisibleOperation >= count) FVisibleOperation = count - 1;
    return FVisibleOperation;
}

void TSudoku9x9::SetVisibleOperation(int AIndex) {
    if (AIndex < -1 || AIndex >= Table()->SolveStateCount()) return;
    FVisibleOperation = AIndex;
    update();
}

// ---- operations ----

void TSudoku9x9::ClearBoard() {
    FTable = FRoot.get();
    FRoot->Clear();
    update();
}

void TSudoku9x9::Assign(const QObject* Source) {
    if (Source == this) return;
    const auto* other = qobject_cast<const TSudoku9x9*>(Source);
    if (other == nullptr) {
        const std::string name = Source == nullptr ? "nil" : Source->metaObject()->className();
        throw Exception("Cannot assign a " + name + " to a TSudoku9x9");
    }
    const TSU99Table& source = *other->Table();
    // Refused before anything is cleared: the values are copied cell by cell.
    if (source.ColCount() != FRoot->ColCount() || source.InsideTableWidth() != FRoot->InsideTableWidth())
        throw Exception("Cannot assign a board of another geometry");
    ClearBoard();
    for (int x = 0; x < FRoot->ColCount(); ++x)
        for (int y = 0; y < FRoot->RowCount(); ++y)
            FRoot->GetCell(x, y)->SetBinValue(source.GetCell(x, y)->GetBinValue());
}


// ---- keys and mouse ----

void TSudoku9x9::KeyDown(uint16_t& Key, bool Ctrl) {
    if (OnKeyDown) OnKeyDown(*this, Key, Ctrl);
    TSUCell* cell = SelectedCell();
    if (cell == nullptr || !IsHandledKey(Key)) return;
    const TPoint where{FSelectedCol, FSelectedRow};
    ChangeCells([&] {
        try {
            const uint16_t old = cell->GetPossible();
            if (IsClearKey(Key)) {
                cell->SetPossible(0xFFFF);
            } else if (Ctrl) {
                if (const int base = ToggleBase(Key); base != 0) {
                    const int index = Key - base;
                    const uint16_t flip = index < 16 ? static_cast<uint16_t>(1u << index) : 0;
                    cell->SetPossible(static_cast<uint16_t>(cell->GetPossible() ^ flip));
                }
            } else {
                cell->SetChar(static_cast<char>(Key));
            }
            if (cell->GetPossible() != old && OnCellChange) OnCellChange(*this, cell->FCol, cell->FRow);
        } catch (const std::exception&) {
            // A refused key only shows through OnCellError. A handler may have
            // moved the selection or rebuilt the grid: look the cell up again.
            if (OnCellError) {
                TPoint pos = where;
                if (const TSUCell* selected = SelectedCell()) Table()->FindCell(selected, pos);
                OnCellError(*this, pos.X, pos.Y);
            }
        }
    });
    update();
}

// ---- history ----

void TSudoku9x9::ChangeCells(const std::function<void()>& AChange) {
    if (FRecording) {
        AChange();
        return;
    }
    TSU99Table* table = Table();
    const TPossibleBinMasks before = GridMasks(*table);
    FRecording = true;
    // Recorded on every way out: a change that raised half-way is still a
    // change the user may want to take back.
    struct TRecord {
        TSudoku9x9& Board;
        TSU99Table* Table;
        const TPossibleBinMasks& Before;
        ~TRecord() {
            Board.FRecording = false;
            // A handler that pointed the board at another grid leaves no step.
            if (Board.Table() != Table) return;
            TPlayStep step = MaskDifference(Before, GridMasks(*Table));
            if (step.empty()) return;
            Board.FHistory.Record(std::move(step));
            Board.FMarkedCells.clear();
            Board.HistoryChanged();
        }
    } record{*this, table, before};
    AChange();
}

void TSudoku9x9::Undo() {
    if (const TPlayStep* step = FHistory.Undo()) {
        ApplyStep(*Table(), *step, false);
        FMarkedCells.clear();
        update();
        HistoryChanged();
    }
}

void TSudoku9x9::Redo() {
    if (const TPlayStep* step = FHistory.Redo()) {
        ApplyStep(*Table(), *step, true);
        FMarkedCells.clear();
        update();
        HistoryChanged();
    }
}

void TSudoku9x9::ClearHistory() {
    FHistory.Clear();
    HistoryChanged();
}

void TSudoku9x9::HistoryChanged() {
    if (OnHistoryChange) OnHistoryChange(*this);
}

// ---- play aids ----

void TSudoku9x9::SetHighlights(bool AOn) {
    if (AOn == FHighlights) return;
    FHighlights = AOn;
    update();
}

void TSudoku9x9::SetMarkedCells(TPointArray ACells) {
    FMarkedCells = std::move(ACells);
    update();
}

void TSudoku9x9::PickValue(int AValue) {
    if (SelectedCell() == nullptr || AValue < 0 || AValue > 26) return;
    // The key that types the value: its digit up to 9, above that the
    // letter whose place in the alphabet is the value.
    uint16_t key = VirtualKey::Delete;
    if (AValue > 0)
        key = AValue <= 9 ? static_cast<uint16_t>(VirtualKey::Digit0 + AValue)
                          : static_cast<uint16_t>(VirtualKey::LetterA + AValue - 1);
    KeyDown(key, false);
}

TValuePicker* TSudoku9x9::OpenPicker() const {
    return FPicker.data();
}

void TSudoku9x9::ShowPicker(const QPoint& AGlobal) {
    const TSUCell* cell = SelectedCell();
    if (cell == nullptr) return;
    auto* picker = new TValuePicker(cell->FValueCount, Table()->SquareColCount(), FPickerClearCaption, this);
    FPicker = picker;
    picker->OnPick = [this](int AValue) { PickValue(AValue); };
    picker->adjustSize();
    // Kept on the screen: beside a cell of the last column it would fall off.
    QPoint place = AGlobal;
    if (const QScreen* screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        if (place.x() + picker->width() > room.right()) place.rx() -= picker->width() + FCellSize;
        place.setX(std::max(place.x(), room.left()));
        place.setY(std::max(room.top(), std::min(place.y(), room.bottom() - picker->height())));
    }
    picker->move(place);
    picker->show();
}

bool TSudoku9x9::event(QEvent* AEvent) {
    // The arrow keys move the selection (through OnKeyDown): claim them
    // before any shortcut or focus move can.
    if (AEvent->type() == QEvent::ShortcutOverride) {
        const auto* keyEvent = static_cast<QKeyEvent*>(AEvent);
        switch (keyEvent->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            AEvent->accept();
            return true;
        default:
            break;
        }
    }
    return QWidget::event(AEvent);
}

void TSudoku9x9::keyPressEvent(QKeyEvent* AEvent) {
    uint16_t key = VirtualKeyOf(*AEvent, QGuiApplication::platformName());
    if (key == 0) {
        QWidget::keyPressEvent(AEvent);
        return;
    }
    KeyDown(key, AEvent->modifiers().testFlag(Qt::ControlModifier));
    AEvent->accept();
}

void TSudoku9x9::keyReleaseEvent(QKeyEvent* AEvent) {
    uint16_t key = VirtualKeyOf(*AEvent, QGuiApplication::platformName());
    if (key == 0) {
        QWidget::keyReleaseEvent(AEvent);
        return;
    }
    if (OnKeyUp) OnKeyUp(*this, key, AEvent->modifiers().testFlag(Qt::ControlModifier));
    AEvent->accept();
}

void TSudoku9x9::mousePressEvent(QMouseEvent* AEvent) {
    if (OnMouseDown) OnMouseDown(*this);
    setFocus(Qt::MouseFocusReason);
    const QPoint point = AEvent->position().toPoint();
    SetSelectedCell(CellAt(point.x(), point.y()));
    AEvent->accept();
    // Beside the cell rather than over it: the user sees what is changed.
    if (AEvent->button() == Qt::RightButton && SelectedCell() != nullptr)
        ShowPicker(mapToGlobal(QPoint((FSelectedCol + 1) * FCellSize, FSelectedRow * FCellSize)));
}
