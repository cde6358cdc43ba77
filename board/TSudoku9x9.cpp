#include "board/TSudoku9x9.h"

#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "board/VirtualKeys.h"
#include "model/Bits.h"
#include "model/Exceptions.h"

namespace {

const QColor ChangedColor(0xFF, 0xFF, 0xC0);
const QColor InvolvedColor(0xC0, 0xC0, 0xFF);
const QColor SelectedColor(0xC0, 0xDC, 0xC0);
const QColor GivenColor(0xE0, 0xE0, 0xE0);
const QColor PlainColor(0xFF, 0xFF, 0xFF);
const QColor RepeatSelectedColor(0xFF, 0x00, 0x00);
const QColor RepeatColor(0xC0, 0xC0, 0xC0);
const QColor OutlineColor(0x80, 0x80, 0x80);
const QColor InkColor(0x00, 0x00, 0x00);
const QColor RemovedColor(0xFF, 0x00, 0x00);

bool InTree(const TSU99Table& ANode, const TSU99Table* ATarget) {
    for (const auto& child : ANode.FChildren)
        if (child.get() == ATarget || InTree(*child, ATarget)) return true;
    return false;
}

// Check raises exactly when a group holds a value twice.
bool FailsCheck(TSUEntity& AGroup) {
    try {
        AGroup.Check();
        return false;
    } catch (const Exception&) {
        return true;
    }
}

// The scratch cell of the log view takes whatever mask the log holds; an
// empty one raises after it has been stored, which is all we need.
void StoreMask(TSUCell& ACell, uint16_t AMask) {
    try {
        ACell.SetPossible(AMask);
    } catch (const Exception&) {
    }
}

bool IsHandledKey(uint16_t AKey) {
    return (AKey >= 0x30 && AKey <= 0x39) || (AKey >= 0x41 && AKey <= 0x5A) ||
           (AKey >= 0x61 && AKey <= 0x7A) || AKey == VirtualKey::Numpad0 || AKey == VirtualKey::Decimal ||
           AKey == VirtualKey::Delete;
}

bool IsClearKey(uint16_t AKey) {
    return AKey == VirtualKey::Numpad0 || AKey == VirtualKey::Decimal || AKey == VirtualKey::Delete;
}

// The first code of the run a Ctrl key toggles from; 0 when it toggles nothing.
int ToggleBase(uint16_t AKey) {
    if (AKey >= 0x31 && AKey <= 0x39) return 0x31;
    if (AKey >= 0x41 && AKey <= 0x5A) return 0x41;
    if (AKey >= 0x61 && AKey <= 0x7A) return 0x61;
    return 0;
}

// The cells are measured in pixels, so their text is too: a size in points
// becomes the pixels it takes at 96 dots per inch, rounded. In points the
// digits would outgrow their cells on a screen of more dots per inch.
int PixelsOfPoints(int APoints) {
    return (APoints * 96 + 36) / 72;
}

// A font and the size of "X" in it, which places every one-character text.
struct TTextFont {
    QFont Font;
    int Width = 0;
    int Height = 0;
    bool Usable = false;
    // Laid out once per paint: a full repaint writes thousands of characters
    // from a set of at most 16.
    std::array<QStaticText, 26> Texts;

    TTextFont(int APointSize, bool ABold, QPaintDevice* ADevice) : Font(QStringLiteral("Tahoma")) {
        if (APointSize <= 0) return;
        Font.setPixelSize(PixelsOfPoints(APointSize));
        Font.setBold(ABold);
        const QFontMetrics metrics(Font, ADevice);
        Width = metrics.horizontalAdvance(QLatin1Char('X'));
        Height = metrics.height();
        Usable = true;
    }
};

// Writes one-character texts, switching font and colour only when needed.
class TTextWriter {
public:
    explicit TTextWriter(QPainter& APainter) : FPainter(APainter) {}

    // Draws the character for AValue (1..26) with its top-left corner at (AX, AY).
    void Write(TTextFont& AFont, const QColor& AColor, int AX, int AY, int AValue, bool ALetters) {
        if (FFont != &AFont) {
            FPainter.setFont(AFont.Font);
            FFont = &AFont;
        }
        if (FColor != AColor) {
            FPainter.setPen(AColor);
            FColor = AColor;
        }
        QStaticText& text = AFont.Texts[AValue - 1];
        if (text.text().isEmpty()) {
            text.setText(ALetters ? QString(QChar('A' + AValue - 1)) : QString::number(AValue));
            text.setTextFormat(Qt::PlainText);
            text.prepare(FPainter.transform(), AFont.Font);
        }
        FPainter.drawStaticText(AX, AY, text);
    }

private:
    QPainter& FPainter;
    const TTextFont* FFont = nullptr;
    QColor FColor;
};

} // namespace

TSudoku9x9::TSudoku9x9(QWidget* AParent)
    : QWidget(AParent), FRoot(std::make_unique<TSU99Table>()), FTable(FRoot.get()) {
    // Not in the tab order: the board takes the focus from a mouse press only.
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TSudoku9x9::~TSudoku9x9() = default;

// ---- the grid ----

TSU99Table* TSudoku9x9::Table() const {
    if (FTable != FRoot.get() && !InTree(*FRoot, FTable)) FTable = FRoot.get();
    return FTable;
}

void TSudoku9x9::SetTable(TSU99Table* ATable) {
    if (ATable == nullptr) ATable = FRoot.get();
    if (ATable != FRoot.get() && !InTree(*FRoot, ATable))
        throw Exception("The board can only show a grid of its own grid tree");
    FTable = ATable;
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
    TSUCell* cell = GetCell(FSelectedCol, FSelectedRow);
    if (cell == nullptr) FSelectedCol = FSelectedRow = -1;
    return cell;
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

void TSudoku9x9::SaveAsPNG(const QString& FileName) {
    QImage picture(size(), QImage::Format_RGB32);
    render(&picture);
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
    if (!indexed.save(FileName, "BMP"))
        throw Exception("Cannot write the board picture to \"" + FileName.toStdString() + "\"");
}

// ---- keys and mouse ----

void TSudoku9x9::KeyDown(uint16_t& Key, bool Ctrl) {
    if (OnKeyDown) OnKeyDown(*this, Key, Ctrl);
    TSUCell* cell = SelectedCell();
    if (cell == nullptr || !IsHandledKey(Key)) return;
    const TPoint where{FSelectedCol, FSelectedRow};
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
            cell->SetText(std::string(1, static_cast<char>(Key)));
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
    update();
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
}

// ---- painting ----

void TSudoku9x9::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

void TSudoku9x9::Paint(QPainter& APainter) {
    TSU99Table& table = *Table();
    const int n = table.ColCount();
    const int squareCols = table.SquareColCount();
    const int squareRows = table.SquareRowCount();

    APainter.fillRect(rect(), palette().color(backgroundRole()));
    FCellSize = std::min(width(), height()) / n;
    FGridSize = n * FCellSize;
    const int cellSize = FCellSize;

    // The step shown, if any. An entry recorded on another geometry cannot be
    // laid onto these cells; the grid itself is shown then.
    std::optional<TSUSolveStateTable> entry;
    std::optional<TSUSolveStateTable> previous;
    if (const int shown = VisibleOperation(); shown >= 0) {
        entry = table.GetSolveState(shown);
        if (entry->Masks.size() != n) entry.reset();
        if (entry && shown > 0) {
            previous = table.GetSolveState(shown - 1);
            if (previous->Masks.size() != n) previous.reset();
        }
    }
    std::array<bool, 256> involved{};
    if (entry)
        for (const TPoint& point : entry->Points)
            if (point.X >= 0 && point.X < n && point.Y >= 0 && point.Y < n)
                involved[point.X * n + point.Y] = true;

    // The grid does not change while it is drawn, so each group is checked
    // once rather than once for every cell in it.
    std::array<bool, 16> rowRepeats{}, colRepeats{}, squareRepeats{};
    if (!entry) {
        for (int i = 0; i < n; ++i) {
            rowRepeats[i] = FailsCheck(*table.FRows[i]);
            colRepeats[i] = FailsCheck(*table.FCols[i]);
            squareRepeats[i] = FailsCheck(*table.FSquares[i]);
        }
    }

    const TSU99Table& root = *table.Root();
    const TSUCell* selected = SelectedCell();
    TSUCell scratch(table.GetCell(0, 0)->FValueCount);

    TTextFont valueFont(cellSize / 2, false, APainter.device());
    TTextFont givenFont(cellSize / 2, true, APainter.device());
    TTextFont candidateFont(2 * cellSize / n, false, APainter.device());
    TTextWriter writer(APainter);
    const bool listCandidates = FDrawDetails == TBoardDrawDetails::ddPossible;

    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            const QRect cellRect(x * cellSize, y * cellSize, cellSize, cellSize);
            bool changed = false;
            uint16_t removed = 0;
            const TSUCell* cell = table.GetCell(x, y);
            if (entry) {
                const uint16_t mask = entry->Masks[x][y];
                StoreMask(scratch, mask);
                if (previous && previous->Masks[x][y] != mask) {
                    StoreMask(scratch, previous->Masks[x][y]);
                    changed = true;
                    removed = static_cast<uint16_t>(scratch.GetPossible() & ~mask);
                }
                cell = &scratch;
            }

            const uint16_t value = cell->GetBinValue();
            const bool given = value != 0 && x < root.ColCount() && y < root.RowCount() &&
                               root.GetCell(x, y)->GetBinValue() == value;
            bool bold = false;
            QColor background;
            if (changed) {
                background = ChangedColor;
            } else if (involved[x * n + y]) {
                background = InvolvedColor;
            } else if (cell == selected) {
                background = SelectedColor;
            } else if (given) {
                background = GivenColor;
                bold = true;
            } else {
                background = PlainColor;
            }
            if (!entry) {
                int squareCol, squareRow, colInSquare, rowInSquare;
                table.CellToSquare(x, y, squareCol, squareRow, colInSquare, rowInSquare);
                if (rowRepeats[y] || colRepeats[x] || squareRepeats[squareCol + squareRow * squareCols])
                    background = cell == selected ? RepeatSelectedColor : RepeatColor;
            }

            APainter.fillRect(cellRect, OutlineColor);
            APainter.fillRect(cellRect.adjusted(1, 1, -1, -1), background);

            const int left = cellRect.left() + 4, top = cellRect.top() + 4;
            const int right = cellRect.left() + cellSize - 4, bottom = cellRect.top() + cellSize - 4;
            if (right <= left || bottom <= top) continue;
            APainter.setClipRect(QRect(left, top, right - left, bottom - top));
            if (value != 0) {
                // GetText's one character: a digit up to 9 values, else a letter.
                TTextFont& font = bold ? givenFont : valueFont;
                if (font.Usable)
                    writer.Write(font, InkColor, left + (right - left - font.Width) / 2,
                                 top + (bottom - top - font.Height) / 2, cell->GetValue(),
                                 cell->FValueCount > 9);
            } else if (listCandidates && candidateFont.Usable) {
                const uint16_t candidates = cell->GetPossible();
                for (int v = 1; v <= 16; ++v) {
                    if ((candidates & ValueToBin(v)) == 0) continue;
                    const int c = (v - 1) % squareCols, r = (v - 1) / squareCols;
                    const bool gone = changed && (removed & ValueToBin(v)) != 0;
                    writer.Write(candidateFont, gone ? RemovedColor : InkColor,
                                 left + c * (right - left) / squareCols + candidateFont.Width / 2,
                                 top + r * (bottom - top) / squareRows, v, cell->FValueCount > 9);
                }
            }
            APainter.setClipping(false);
        }
    }

    if (FGridSize <= 0) return;
    // Borders stay inside the square of cells, so that what lies right of it
    // and below it keeps the board's own colour.
    const int grid = FGridSize;
    APainter.setClipRect(QRect(0, 0, grid, grid));
    for (const QRect& side : {QRect(0, 0, grid, 3), QRect(0, grid - 3, grid, 3), QRect(0, 0, 3, grid),
                              QRect(grid - 3, 0, 3, grid)})
        APainter.fillRect(side, InkColor);
    // A square's border is 2 pixels wide and straddles the line between two
    // cells: it covers the outline of the cell on either side.
    for (int bx = 0; bx < squareCols; ++bx) {
        for (int by = 0; by < squareRows; ++by) {
            const int x0 = bx * grid / squareCols, x1 = (bx + 1) * grid / squareCols;
            const int y0 = by * grid / squareRows, y1 = (by + 1) * grid / squareRows;
            APainter.fillRect(QRect(x0 - 1, y0 - 1, 2, y1 - y0 + 2), InkColor);
            APainter.fillRect(QRect(x1 - 1, y0 - 1, 2, y1 - y0 + 2), InkColor);
            APainter.fillRect(QRect(x0 - 1, y0 - 1, x1 - x0 + 2, 2), InkColor);
            APainter.fillRect(QRect(x0 - 1, y1 - 1, x1 - x0 + 2, 2), InkColor);
        }
    }
    APainter.setClipping(false);
}
