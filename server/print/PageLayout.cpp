#include "PageLayout.h"

#include <algorithm>

namespace {

// Printers leave up to about 6 mm blank; 15 mm keeps the grids clear of it.
constexpr double Margin = 42.0;
constexpr double Gap = 24.0;
// About 6.5 mm: the band a printer may leave blank at each edge.
constexpr double Unprintable = 18.0;

double CaptionHeight(double AGridSide) {
    return std::clamp(AGridSide * 0.06, 12.0, 24.0);
}

// ACols x ARows equal cells over the page inside the margins; each holds a
// caption and the largest square grid that fits under it, centred both ways
// so that the white space is shared evenly.
std::vector<TPlace> Arrange(const QSizeF& APage, int ACols, int ARows, int ACount) {
    const double cellWidth = (APage.width() - 2 * Margin - (ACols - 1) * Gap) / ACols;
    const double cellHeight = (APage.height() - 2 * Margin - (ARows - 1) * Gap) / ARows;
    // The caption grows with the grid and side <= cellHeight, so this side
    // and its own caption fit the cell's height.
    const double side = std::min(cellWidth, cellHeight - CaptionHeight(cellHeight));
    const double caption = CaptionHeight(side);
    std::vector<TPlace> places;
    for (int i = 0; i < ACount; ++i) {
        const double left = Margin + (i % ACols) * (cellWidth + Gap) + (cellWidth - side) / 2;
        const double top = Margin + (i / ACols) * (cellHeight + Gap) + (cellHeight - caption - side) / 2;
        places.push_back({QRectF(left, top, side, caption), QRectF(left, top + caption, side, side)});
    }
    return places;
}

} // namespace

std::vector<TPlace> PuzzlePlaces(const QSizeF& APage, int APuzzlesPerPage) {
    if (APuzzlesPerPage == 6) return Arrange(APage, 2, 3, 6);
    if (APuzzlesPerPage == 4) return Arrange(APage, 2, 2, 4);
    if (APuzzlesPerPage == 2) return Arrange(APage, 1, 2, 2);
    return Arrange(APage, 1, 1, 1);
}

std::vector<TPlace> SolutionPlaces(const QSizeF& APage, int ACount) {
    // Three rows leave the solutions clearly smaller than the puzzles; a
    // lone one goes in the middle across.
    return Arrange(APage, std::min(ACount, 2), 3, ACount);
}

QRectF HeaderBand(const QSizeF& APage) {
    return QRectF(Margin, Unprintable, APage.width() - 2 * Margin, Margin - Unprintable - 4);
}

QRectF FooterBand(const QSizeF& APage) {
    return QRectF(Margin, APage.height() - Margin + 4, APage.width() - 2 * Margin, Margin - Unprintable - 4);
}
