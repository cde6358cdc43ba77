#include <QPainter>
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "model/Bits.h"
#include "model/Exceptions.h"

namespace {

const std::vector<std::string> Givens9 = {
    "53..7....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1",
    "7...2...6", ".6....28.", "...419..5", "....8..79",
};

QRgb Background(const TSudoku9x9& ABoard) {
    return ABoard.palette().color(ABoard.backgroundRole()).rgb() & 0xFFFFFF;
}

TEST(BoardPaint, SizesFollowTheSmallerSide) {
    struct TCase {
        int ColCount, Width;
        QSize Size;
        int CellSize, GridSize;
    };
    const TCase cases[] = {
        {9, 3, {371, 371}, 41, 369},  {9, 3, {500, 371}, 41, 369}, {9, 3, {371, 500}, 41, 369},
        {16, 4, {371, 371}, 23, 368}, {6, 2, {100, 100}, 16, 96},  {16, 4, {15, 15}, 0, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.ColCount << " columns on " << c.Size.width() << "x" << c.Size.height());
        auto board = MakeBoard(c.ColCount, c.Width, c.Size);
        EXPECT_EQ(board->CellSize(), 0) << "before the first paint";
        const QImage image = Render(*board);
        EXPECT_EQ(board->CellSize(), c.CellSize);
        EXPECT_EQ(board->GridSize(), c.GridSize);
        // Everything right of and below the square keeps the board's colour.
        const QRgb background = Background(*board);
        for (int x = c.GridSize; x < c.Size.width(); ++x)
            ASSERT_EQ(image.pixel(x, c.Size.height() / 2) & 0xFFFFFF, background) << "x " << x;
        for (int y = c.GridSize; y < c.Size.height(); ++y)
            ASSERT_EQ(image.pixel(c.Size.width() / 2, y) & 0xFFFFFF, background) << "y " << y;
        if (c.GridSize == 0) continue;
        // The outer border: 3 black pixels on every side, grey cell outline next.
        const int g = c.GridSize, mid = c.CellSize / 2;
        for (int d = 0; d < 3; ++d) {
            EXPECT_EQ(image.pixel(d, mid) & 0xFFFFFF, Rgb::Ink);
            EXPECT_EQ(image.pixel(g - 1 - d, mid) & 0xFFFFFF, Rgb::Ink);
            EXPECT_EQ(image.pixel(mid, d) & 0xFFFFFF, Rgb::Ink);
            EXPECT_EQ(image.pixel(mid, g - 1 - d) & 0xFFFFFF, Rgb::Ink);
        }
        EXPECT_EQ(image.pixel(3, mid) & 0xFFFFFF, Rgb::Plain);
    }
}

TEST(BoardPaint, SquareBordersAreTwoPixelsAndCellOutlinesOne) {
    auto board = MakeBoard(9, 3, {371, 371});
    const QImage image = Render(*board);
    const int y = 41 * 4 + 20; // middle of row 4
    auto at = [&](int x) { return image.pixel(x, y) & 0xFFFFFF; };
    // Between cells 2 and 3 (a square border): black; between 3 and 4: grey.
    EXPECT_EQ(at(122), Rgb::Ink);
    EXPECT_EQ(at(123), Rgb::Ink);
    EXPECT_EQ(at(121), Rgb::Plain);
    EXPECT_EQ(at(124), Rgb::Plain);
    EXPECT_EQ(at(163), Rgb::Outline);
    EXPECT_EQ(at(164), Rgb::Outline);
    EXPECT_EQ(at(162), Rgb::Plain);
    EXPECT_EQ(at(165), Rgb::Plain);
    // Squares 2 wide and 3 tall on a 6 x 6 grid: the border after column 1
    // and after row 2.
    auto six = MakeBoard(6, 2, {300, 300});
    const QImage small = Render(*six);
    EXPECT_EQ(small.pixel(100, 25) & 0xFFFFFF, Rgb::Ink); // x = 2 * 50
    EXPECT_EQ(small.pixel(150, 25) & 0xFFFFFF, Rgb::Outline);
    EXPECT_EQ(small.pixel(25, 150) & 0xFFFFFF, Rgb::Ink); // y = 3 * 50
    EXPECT_EQ(small.pixel(25, 100) & 0xFFFFFF, Rgb::Outline);
}

TEST(BoardPaint, BackgroundsFollowTheirPrecedence) {
    auto board = MakeBoard(9, 3, {371, 371}, Givens9);
    TSU99Table& play = *board->Table();
    play.GetCell(2, 0)->SetValue(4);                      // typed, not given
    play.GetCell(1, 0)->SetValue(2);                      // overwrites the given 3
    board->RootTable().GetCell(3, 3)->SetPossible(0x1F0); // unsolved in the root
    play.GetCell(3, 3)->SetValue(5);
    board->SetSelectedCell(play.GetCell(0, 1)); // a given
    const QImage image = Render(*board);
    struct TCase {
        int X, Y;
        QRgb Colour;
    };
    const TCase cases[] = {
        {0, 0, Rgb::Given}, {4, 0, Rgb::Given}, {0, 1, Rgb::Selected}, {2, 0, Rgb::Plain},
        {1, 0, Rgb::Plain}, {3, 3, Rgb::Plain}, {8, 8, Rgb::Given},    {2, 1, Rgb::Plain},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CellColour(image, *board, c.X, c.Y), c.Colour) << "cell " << c.X << "," << c.Y;
    board->SetSelectedCell(play.GetCell(2, 1));
    EXPECT_EQ(CellColour(Render(*board), *board, 2, 1), Rgb::Selected);
}

// Every cell of a row, column or square holding a value twice is marked,
// whatever else it is; the selected one in red.
TEST(BoardPaint, RepeatedValuesMarkWholeGroups) {
    auto expectMarked = [](TSudoku9x9& board, auto inGroup, int selX, int selY) {
        const QImage image = Render(board);
        for (int x = 0; x < 9; ++x) {
            for (int y = 0; y < 9; ++y) {
                const QRgb colour = CellColour(image, board, x, y);
                if (inGroup(x, y))
                    EXPECT_EQ(colour, (x == selX && y == selY) ? Rgb::RepeatSelected : Rgb::Repeat)
                        << "cell " << x << "," << y;
                else
                    EXPECT_TRUE(colour != Rgb::Repeat && colour != Rgb::RepeatSelected)
                        << "cell " << x << "," << y;
            }
        }
    };
    {
        SCOPED_TRACE("row");
        auto board = MakeBoard(9, 3, {371, 371}, Givens9);
        board->Table()->GetCell(8, 0)->SetValue(7); // row 0 has a given 7 at (4, 0)
        board->SetSelectedCell(board->Table()->GetCell(6, 0));
        expectMarked(
            *board, [](int, int y) { return y == 0; }, 6, 0);
    }
    {
        SCOPED_TRACE("column");
        auto board = MakeBoard(9, 3, {371, 371}, Givens9);
        board->Table()->GetCell(4, 4)->SetValue(9); // column 4 has a given 9 at (4, 1)
        board->SetSelectedCell(board->Table()->GetCell(4, 1));
        expectMarked(
            *board, [](int x, int) { return x == 4; }, 4, 1);
    }
    {
        SCOPED_TRACE("square");
        auto board = MakeBoard(9, 3, {371, 371}, Givens9);
        board->Table()->GetCell(5, 5)->SetValue(8); // centre square has a given 8 at (3, 4)
        expectMarked(
            *board, [](int x, int y) { return x / 3 == 1 && y / 3 == 1; }, -1, -1);
    }
}

// Pixels of the text rectangle of one cell.
QImage TextArea(const QImage& AImage, const TSudoku9x9& ABoard, int X, int Y) {
    return AImage.copy(CellTextRect(ABoard, X, Y));
}

// What a cell's text rectangle should hold: each character at its place,
// in Tahoma of the given size in pixels, on the cell's background.
QImage ExpectedText(const TSudoku9x9& ABoard, QRgb ABackground, int APixelSize, bool ABold,
                    const std::vector<std::pair<QChar, QPoint>>& ATexts) {
    const QRect area = CellTextRect(ABoard, 0, 0);
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(ABackground);
    QPainter painter(&image);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(APixelSize);
    font.setBold(ABold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font, &image);
    for (const auto& [text, at] : ATexts)
        painter.drawText(at.x(), at.y() + metrics.ascent(), QString(text));
    return image;
}

// Half the cell in points, drawn in the pixels those points take at 96 DPI
// whatever the screen: 41-pixel cells get 20 points, 27 pixels.
TEST(BoardPaint, ValuesAreCentredInTahomaOfHalfTheCell) {
    struct TCase {
        int ColCount, Width;
        int Value;
        bool Given;
        QChar Text;
        int PixelSize;
    };
    const TCase cases[] = {
        {9, 3, 5, false, '5', 27},  {9, 3, 5, true, '5', 27},  {16, 4, 10, false, 'J', 15},
        {16, 4, 16, true, 'P', 15}, {6, 3, 6, false, '6', 40},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ColCount << " columns, value " << c.Value);
        auto board = MakeBoard(c.ColCount, c.Width, {371, 371});
        if (c.Given) board->RootTable().GetCell(1, 1)->SetValue(c.Value);
        board->Table()->GetCell(1, 1)->SetValue(c.Value);
        const QImage image = Render(*board);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(c.PixelSize);
        font.setBold(c.Given);
        const QFontMetrics metrics(font, &image);
        const int side = board->CellSize() - 8;
        const QPoint at((side - metrics.horizontalAdvance('X')) / 2, (side - metrics.height()) / 2);
        const QImage expected =
            ExpectedText(*board, c.Given ? Rgb::Given : Rgb::Plain, c.PixelSize, c.Given, {{c.Text, at}});
        EXPECT_EQ(TextArea(image, *board, 1, 1), expected);
    }
}

// Candidates sit in a table of (squares side by side) columns and (squares
// stacked) rows, in Tahoma of 2 * CellSize / ColCount points taken as at
// 96 DPI (9 points: 12 pixels).
TEST(BoardPaint, CandidatesFillTheirTableRowByRow) {
    struct TCase {
        int ColCount, Width, BoardSide;
        int PixelSize, Columns, Rows;
    };
    const TCase cases[] = {
        {9, 3, 371, 12, 3, 3},
        {6, 2, 371, 27, 3, 2},
        {6, 3, 371, 27, 2, 3},
        {16, 4, 800, 8, 4, 4},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ColCount << " columns, width " << c.Width);
        auto board = MakeBoard(c.ColCount, c.Width, {c.BoardSide, c.BoardSide});
        board->SetDrawDetails(TBoardDrawDetails::ddPossible);
        // Odd values only: a candidate in a wrong place cannot hide behind a right one.
        uint16_t mask = 0;
        for (int v = 1; v <= c.ColCount; v += 2)
            mask |= ValueToBin(v);
        board->Table()->GetCell(1, 1)->SetPossible(mask);
        const QImage image = Render(*board);
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(c.PixelSize);
        const int xWidth = QFontMetrics(font, &image).horizontalAdvance('X');
        const int side = board->CellSize() - 8;
        std::vector<std::pair<QChar, QPoint>> texts;
        for (int v = 1; v <= c.ColCount; v += 2) {
            const int col = (v - 1) % c.Columns, row = (v - 1) / c.Columns;
            const QChar text = c.ColCount > 9 ? QChar('A' + v - 1) : QChar('0' + v);
            texts.push_back({text, QPoint(col * side / c.Columns + xWidth / 2, row * side / c.Rows)});
        }
        EXPECT_EQ(TextArea(image, *board, 1, 1), ExpectedText(*board, Rgb::Plain, c.PixelSize, false, texts));
    }
}

TEST(BoardPaint, OnlyTheCandidateListDrawsCandidates) {
    auto board = MakeBoard(9, 3, {371, 371}, Givens9);
    const QImage none = Render(*board);
    const QRect empty = CellTextRect(*board, 2, 0);
    EXPECT_EQ(DarkPixels(none, empty), 0);
    EXPECT_GT(DarkPixels(none, CellTextRect(*board, 0, 0)), 0) << "values are drawn in any case";
    for (TBoardDrawDetails details :
         {TBoardDrawDetails::ddExclusivePossible, TBoardDrawDetails::ddColExclusivePossible,
          TBoardDrawDetails::ddRowExclusivePossible}) {
        board->SetDrawDetails(details);
        EXPECT_EQ(Render(*board), none) << static_cast<int>(details);
    }
    board->SetDrawDetails(TBoardDrawDetails::ddPossible);
    EXPECT_GT(DarkPixels(Render(*board), empty), 0);
    // A cell left without candidates shows nothing at all.
    try {
        board->Table()->GetCell(2, 0)->SetPossible(0);
    } catch (const Exception&) {
    }
    const QImage emptied = Render(*board);
    EXPECT_EQ(DarkPixels(emptied, empty), 0);
    EXPECT_EQ(CellColour(emptied, *board, 2, 0), Rgb::Plain);
}

// The log view: cells the shown step changed show their candidates before
// it on pale yellow, the removed ones in red; cells it used are pale blue.
TEST(BoardPaint, LogViewShowsChangedAndInvolvedCells) {
    auto board = MakeBoard(9, 3, {371, 371}, Givens9);
    board->SetDrawDetails(TBoardDrawDetails::ddPossible);
    TSU99Table& play = *board->Table();
    play.BeginStep(TStepCode::SolveStart);
    play.AddStepPoints({{2, 1}});
    play.EndStep(play.FCurrentState);
    play.GetCell(3, 0)->SetPossible(0x1FF & ~0x006); // candidates 2 and 3 go
    play.BeginStep(TStepCode::EliminateInCol);
    play.AddStepPoints({{5, 5}, {0, 0}});
    play.EndStep(play.FCurrentState);
    // Live changes after the log: a repeated value and a typed value.
    play.GetCell(8, 0)->SetValue(5);
    play.GetCell(7, 7)->SetValue(1);
    board->SetSelectedCell(play.GetCell(4, 4));

    board->SetVisibleOperation(1);
    ASSERT_EQ(board->VisibleOperation(), 1);
    QImage image = Render(*board);
    struct TCase {
        int X, Y;
        QRgb Colour;
    };
    const TCase step1[] = {
        {3, 0, Rgb::Changed}, {5, 5, Rgb::Involved}, {0, 0, Rgb::Involved}, {2, 1, Rgb::Plain},
        {4, 4, Rgb::Plain},   {8, 0, Rgb::Plain},    {1, 0, Rgb::Given},    {7, 7, Rgb::Plain},
    };
    for (const TCase& c : step1)
        EXPECT_EQ(CellColour(image, *board, c.X, c.Y), c.Colour) << "step 1, cell " << c.X << "," << c.Y;
    // The removed candidates 2 and 3 are red, in the top row of the cell's
    // candidate table; nothing else is.
    const QRect area = CellTextRect(*board, 3, 0);
    QRect red;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor colour = image.pixelColor(x, y); colour.red() > 200 && colour.green() < 90)
                red |= QRect(x, y, 1, 1);
    ASSERT_FALSE(red.isEmpty());
    EXPECT_TRUE(area.contains(red));
    EXPECT_GE(red.left(), area.left() + area.width() / 3);
    EXPECT_LT(red.bottom(), area.top() + area.height() / 2);

    board->SetVisibleOperation(0);
    image = Render(*board);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const QRgb colour = CellColour(image, *board, x, y);
            EXPECT_NE(colour, Rgb::Changed) << x << "," << y;
            EXPECT_EQ(colour == Rgb::Involved, x == 2 && y == 1) << x << "," << y;
        }

    board->SetVisibleOperation(-1);
    image = Render(*board);
    EXPECT_EQ(CellColour(image, *board, 4, 4), Rgb::Selected);
    EXPECT_EQ(CellColour(image, *board, 3, 0), Rgb::Repeat);
}

} // namespace
