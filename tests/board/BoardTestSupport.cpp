/*
 * Builds boards for the tests and probes the images they render. Lay and MakeBoard fill the root
 * before a child grid becomes the board's Table. Render paints the widget into an image, and the
 * probes read colours, text areas, dark pixels and differing regions from such images.
 */
#include "BoardTestSupport.h"

#include <QPainter>

void Lay(TSU99Table& ATable, const std::vector<std::string>& ARows) {
    for (int y = 0; y < static_cast<int>(ARows.size()); ++y)
        for (int x = 0; x < static_cast<int>(ARows[y].size()); ++x)
            ATable.GetCell(x, y)->SetText(std::string(1, ARows[y][x]));
}

std::unique_ptr<TSudoku9x9> MakeBoard(int AColCount, int AWidth, QSize ASize,
                                      const std::vector<std::string>& AGivens) {
    auto board = std::make_unique<TSudoku9x9>();
    TSU99Table& root = board->RootTable();
    root.SetGeometry(AColCount, AWidth);
    Lay(root, AGivens);
    // The child is created only after the givens are laid, so it starts from a root that already
    // holds them.
    board->SetTable(&TSU99Table::CreateChild(root));
    board->resize(ASize);
    return board;
}

QImage Render(TSudoku9x9& ABoard) {
    QImage image(ABoard.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta); // anything the board leaves unpainted shows
    ABoard.render(&image);
    return image;
}

QRgb CellColour(const QImage& AImage, const TSudoku9x9& ABoard, int X, int Y) {
    const int size = ABoard.CellSize();
    // Three pixels in clears the cell's outline, and the mask drops the alpha byte. With CellSize
    // 40, cell (2,1) is read at pixel (83,43).
    return AImage.pixel(X * size + 3, Y * size + 3) & 0xFFFFFF;
}

QRect CellTextRect(const TSudoku9x9& ABoard, int X, int Y) {
    const int size = ABoard.CellSize();
    return QRect(X * size + 4, Y * size + 4, size - 8, size - 8);
}

int DarkPixels(const QImage& AImage, const QRect& ARect) {
    int count = 0;
    for (int y = ARect.top(); y <= ARect.bottom(); ++y)
        for (int x = ARect.left(); x <= ARect.right(); ++x)
            if (qGray(AImage.pixel(x, y)) < 128) ++count;
    return count;
}

QRect DiffBox(const QImage& A, const QImage& B) {
    QRect box;
    for (int y = 0; y < A.height(); ++y)
        for (int x = 0; x < A.width(); ++x)
            if (A.pixel(x, y) != B.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}
