// The board's drawing: the colours, the fonts, what each cell shows, and the
// snapshot. A paint only reads the board's state (besides the sizes of the
// last paint, which hit testing uses); keys and mouse are in TSudoku9x9.cpp.
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "board/TSudoku9x9.h"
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
// The play aids, drawn only when turned on. The tints stay lighter than the
// given grey and far from the selection's green and the repeat marks, so that
// those still read at a glance: the unit is a faint blue, the cells holding
// the selected value a clear yellow; a value marked wrong is written in red.
const QColor UnitTintColor(0xE3, 0xEC, 0xFA);
const QColor ValueTintColor(0xFF, 0xE5, 0x80);
const QColor WrongInkColor(0xD0, 0x00, 0x00);

// The scratch cell of the log view takes whatever mask the log holds; an
// empty one raises after it has been stored, which is all we need.
void StoreMask(TSUCell& ACell, uint16_t AMask) {
    try {
        ACell.SetPossible(AMask);
    } catch (const Exception&) {
    }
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

// The three fonts of a paint. The font choice lives here alone.
struct TBoardFonts {
    TTextFont Value, Given, Candidate;
    TBoardFonts(int ACellSize, int AColCount, QPaintDevice* ADevice)
        : Value(ACellSize / 2, false, ADevice), Given(ACellSize / 2, true, ADevice),
          Candidate(2 * ACellSize / AColCount, false, ADevice) {}
};

// What one cell shows and on which colour.
struct TCellLook {
    const TSUCell* Cell = nullptr;
    bool Changed = false; // the log entry shown changed the cell
    uint16_t Removed = 0; // candidates that entry took away
    QColor Background;
    bool Bold = false;  // a given
    bool Wrong = false; // marked by a check of the entries
};

// The play aids a paint takes into account.
struct TPaintAids {
    bool Highlights = false;
    const TPointArray* Marked = nullptr;
};

// Everything a paint looks at besides the cells themselves, worked out once
// before the first cell is drawn.
class TBoardScene {
public:
    TBoardScene(const TSU99Table& ATable, int AShown, const TSUCell* ASelected, const TPaintAids& AAids)
        : FTable(ATable), FRoot(*ATable.Root()), FSelected(ASelected), FN(ATable.ColCount()) {
        // The step shown, if any. An entry recorded on another geometry cannot
        // be laid onto these cells; the grid itself is shown then.
        // The log rebuilds its entries on request, so the scene keeps copies.
        if (AShown >= 0) {
            FEntry = ATable.GetSolveState(AShown);
            if (FEntry->Masks.size() != FN) FEntry.reset();
            if (FEntry && AShown > 0) {
                FPrevious = ATable.GetSolveState(AShown - 1);
                if (FPrevious->Masks.size() != FN) FPrevious.reset();
            }
        }
        if (FEntry)
            for (const TPoint& point : FEntry->Points)
                if (point.X >= 0 && point.X < FN && point.Y >= 0 && point.Y < FN)
                    FInvolved[point.X * FN + point.Y] = true;
        // The grid does not change while it is drawn, so each group is checked
        // once rather than once for every cell in it.
        if (!FEntry && AAids.Marked != nullptr)
            for (const TPoint& point : *AAids.Marked)
                if (point.X >= 0 && point.X < FN && point.Y >= 0 && point.Y < FN)
                    FWrong[point.X * FN + point.Y] = true;
        // Highlights belong to the live view, around a selected cell.
        if (!FEntry && AAids.Highlights && FSelected != nullptr) {
            FHighlight = true;
            FSelectedValue = FSelected->GetBinValue();
            FSelectedSquare = SquareIndex(FSelected->FCol, FSelected->FRow);
        }
        if (!FEntry)
            for (int i = 0; i < FN; ++i) {
                FRowRepeats[i] = ATable.FRows[i]->HasRepeatedValue();
                FColRepeats[i] = ATable.FCols[i]->HasRepeatedValue();
                FSquareRepeats[i] = ATable.FSquares[i]->HasRepeatedValue();
            }
    }

    // The cell (AX, AY) as drawn: the grid's own, or in the log view
    // AScratch holding the entry's mask.
    TCellLook Look(int AX, int AY, TSUCell& AScratch) const {
        TCellLook look;
        look.Cell = FTable.GetCell(AX, AY);
        if (FEntry) {
            const uint16_t mask = FEntry->Masks[AX][AY];
            StoreMask(AScratch, mask);
            if (FPrevious && FPrevious->Masks[AX][AY] != mask) {
                StoreMask(AScratch, FPrevious->Masks[AX][AY]);
                look.Changed = true;
                look.Removed = static_cast<uint16_t>(AScratch.GetPossible() & ~mask);
            }
            look.Cell = &AScratch;
        }
        const uint16_t value = look.Cell->GetBinValue();
        const bool given = value != 0 && AX < FRoot.ColCount() && AY < FRoot.RowCount() &&
                           FRoot.GetCell(AX, AY)->GetBinValue() == value;
        ChooseBackground(AX, AY, given, look);
        look.Wrong = FWrong[AX * FN + AY];
        return look;
    }

private:
    // First match wins, and only a given that wins is bold (so a selected
    // given is not); in the live view a group holding a value twice then
    // overrides the colour.
    void ChooseBackground(int AX, int AY, bool AGiven, TCellLook& ALook) const {
        ALook.Background = PlainColor;
        if (ALook.Changed) {
            ALook.Background = ChangedColor;
        } else if (FInvolved[AX * FN + AY]) {
            ALook.Background = InvolvedColor;
        } else if (ALook.Cell == FSelected) {
            ALook.Background = SelectedColor;
        } else if (FHighlight && FSelectedValue != 0 && ALook.Cell->GetBinValue() == FSelectedValue) {
            ALook.Background = ValueTintColor;
            ALook.Bold = AGiven;
        } else if (AGiven) {
            ALook.Background = GivenColor;
            ALook.Bold = true;
        } else if (FHighlight && (AX == FSelected->FCol || AY == FSelected->FRow ||
                                  SquareIndex(AX, AY) == FSelectedSquare)) {
            ALook.Background = UnitTintColor;
        }
        if (FEntry) return;
        if (FRowRepeats[AY] || FColRepeats[AX] || FSquareRepeats[SquareIndex(AX, AY)])
            ALook.Background = ALook.Cell == FSelected ? RepeatSelectedColor : RepeatColor;
    }

    int SquareIndex(int AX, int AY) const {
        int squareCol, squareRow, colInSquare, rowInSquare;
        FTable.CellToSquare(AX, AY, squareCol, squareRow, colInSquare, rowInSquare);
        return squareCol + squareRow * FTable.SquareColCount();
    }

    const TSU99Table& FTable;
    const TSU99Table& FRoot;
    const TSUCell* FSelected;
    int FN;
    std::optional<TSUSolveStateTable> FEntry;
    std::optional<TSUSolveStateTable> FPrevious;
    std::array<bool, 256> FInvolved{};
    std::array<bool, 256> FWrong{};
    bool FHighlight = false;
    uint16_t FSelectedValue = 0;
    int FSelectedSquare = -1;
    std::array<bool, 16> FRowRepeats{}, FColRepeats{}, FSquareRepeats{};
};

void PaintCellBackground(QPainter& APainter, const QRect& ACell, const QColor& ABackground) {
    APainter.fillRect(ACell, OutlineColor);
    APainter.fillRect(ACell.adjusted(1, 1, -1, -1), ABackground);
}

// The value centred in the cell, or in the candidate view the candidates laid
// out like the squares of the grid; both inside a 4-pixel margin.
void PaintCellText(QPainter& APainter, TTextWriter& AWriter, TBoardFonts& AFonts, const QRect& ACell,
                   const TCellLook& ALook, const TSU99Table& ATable, bool AListCandidates) {
    const int left = ACell.left() + 4, top = ACell.top() + 4;
    const int right = ACell.left() + ACell.width() - 4, bottom = ACell.top() + ACell.height() - 4;
    if (right <= left || bottom <= top) return;
    const TSUCell& cell = *ALook.Cell;
    const bool letters = cell.FValueCount > 9;
    APainter.setClipRect(QRect(left, top, right - left, bottom - top));
    if (cell.GetBinValue() != 0) {
        // GetText's one character: a digit up to 9 values, else a letter.
        TTextFont& font = ALook.Bold ? AFonts.Given : AFonts.Value;
        if (font.Usable)
            AWriter.Write(font, ALook.Wrong ? WrongInkColor : InkColor, left + (right - left - font.Width) / 2,
                          top + (bottom - top - font.Height) / 2, cell.GetValue(), letters);
    } else if (AListCandidates && AFonts.Candidate.Usable) {
        const int squareCols = ATable.SquareColCount(), squareRows = ATable.SquareRowCount();
        const uint16_t candidates = cell.GetPossible();
        for (int v = 1; v <= 16; ++v) {
            if ((candidates & ValueToBin(v)) == 0) continue;
            const int c = (v - 1) % squareCols, r = (v - 1) / squareCols;
            const bool gone = ALook.Changed && (ALook.Removed & ValueToBin(v)) != 0;
            AWriter.Write(AFonts.Candidate, gone ? RemovedColor : InkColor,
                          left + c * (right - left) / squareCols + AFonts.Candidate.Width / 2,
                          top + r * (bottom - top) / squareRows, v, letters);
        }
    }
    APainter.setClipping(false);
}

void PaintSquareBorders(QPainter& APainter, int AGridSize, int ASquareCols, int ASquareRows) {
    if (AGridSize <= 0) return;
    // Borders stay inside the square of cells, so that what lies right of it
    // and below it keeps the board's own colour.
    const int grid = AGridSize;
    APainter.setClipRect(QRect(0, 0, grid, grid));
    for (const QRect& side : {QRect(0, 0, grid, 3), QRect(0, grid - 3, grid, 3), QRect(0, 0, 3, grid),
                              QRect(grid - 3, 0, 3, grid)})
        APainter.fillRect(side, InkColor);
    // A square's border is 2 pixels wide and straddles the line between two
    // cells: it covers the outline of the cell on either side.
    for (int bx = 0; bx < ASquareCols; ++bx) {
        for (int by = 0; by < ASquareRows; ++by) {
            const int x0 = bx * grid / ASquareCols, x1 = (bx + 1) * grid / ASquareCols;
            const int y0 = by * grid / ASquareRows, y1 = (by + 1) * grid / ASquareRows;
            APainter.fillRect(QRect(x0 - 1, y0 - 1, 2, y1 - y0 + 2), InkColor);
            APainter.fillRect(QRect(x1 - 1, y0 - 1, 2, y1 - y0 + 2), InkColor);
            APainter.fillRect(QRect(x0 - 1, y0 - 1, x1 - x0 + 2, 2), InkColor);
            APainter.fillRect(QRect(x0 - 1, y1 - 1, x1 - x0 + 2, 2), InkColor);
        }
    }
    APainter.setClipping(false);
}

} // namespace

void TSudoku9x9::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter);
}

void TSudoku9x9::Paint(QPainter& APainter) {
    const TSU99Table& table = *Table();
    const int n = table.ColCount();
    APainter.fillRect(rect(), palette().color(backgroundRole()));
    FCellSize = std::min(width(), height()) / n;
    FGridSize = n * FCellSize;

    const TBoardScene scene(table, VisibleOperation(), SelectedCell(), TPaintAids{FHighlights, &FMarkedCells});
    TBoardFonts fonts(FCellSize, n, APainter.device());
    TTextWriter writer(APainter);
    TSUCell scratch(table.GetCell(0, 0)->FValueCount);
    const bool listCandidates = FDrawDetails == TBoardDrawDetails::ddPossible;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const QRect cellRect(x * FCellSize, y * FCellSize, FCellSize, FCellSize);
            const TCellLook look = scene.Look(x, y, scratch);
            PaintCellBackground(APainter, cellRect, look.Background);
            PaintCellText(APainter, writer, fonts, cellRect, look, table, listCandidates);
        }
    PaintSquareBorders(APainter, FGridSize, table.SquareColCount(), table.SquareRowCount());
}

// ---- snapshot ----

void TSudoku9x9::SaveAsPNG(const QString& FileName) {
    QImage picture(size(), QImage::Format_RGB32);
    render(&picture);
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
    if (!indexed.save(FileName, "BMP"))
        throw Exception("Cannot write the board picture to \"" + FileName.toStdString() + "\"");
}
