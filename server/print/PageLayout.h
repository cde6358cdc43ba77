#pragma once
// Where puzzles go on a page, in points from the page's top left corner.
#include <QRectF>
#include <QSizeF>
#include <vector>

// One puzzle's place: a caption band (number, size, level) right above a
// square grid of the same width.
struct TPlace {
    QRectF Caption;
    QRectF Grid;
};

// Page 1: one large puzzle, two medium ones stacked, four little ones two
// by two, or six in three rows of two (APuzzlesPerPage 1, 2, 4 or 6).
std::vector<TPlace> PuzzlePlaces(const QSizeF& APage, int APuzzlesPerPage);

// Above and below the puzzles, inside the margin but clear of what printers
// leave blank: where a book's title and page number go.
QRectF HeaderBand(const QSizeF& APage);
QRectF FooterBand(const QSizeF& APage);

// Page 2: the solutions, small, two across in reading order (ACount 1 to 4),
// a lone one centred across.
std::vector<TPlace> SolutionPlaces(const QSizeF& APage, int ACount);
