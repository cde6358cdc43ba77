/*
 * Draws one puzzle's place with a QPainter: a caption with its index, size, number and level
 * stars; a grid of values under cell and square lines; or a dashed frame with a solution-count
 * mark. Font sizes, pen widths and star radii are fractions of the rectangle being filled, so the
 * same calls serve large puzzle places and small solution places. DrawGrid writes the values first
 * and then calls DrawLines, so lines lie over the text. Pen, brush and font stay set on the
 * painter after each call, so every function sets the ones it needs before drawing.
 */
#include "GridPainter.h"

#include <QFont>
#include <QPainterPath>
#include <QPen>
#include <QtMath>
#include <algorithm>

namespace {

const QColor Ink(0, 0, 0);
const QColor SolvedInk(90, 90, 90);

// A five-pointed star inside a circle of radius ARadius.
QPainterPath Star(const QPointF& ACentre, double ARadius) {
    // Ten points alternate between the outer radius and 0.42 of it, 36 degrees apart. The first
    // point sits at minus 90 degrees, which is straight up because the painter's y grows
    // downwards: for centre (50, 50) and radius 10 it is (50, 40).
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? ARadius : ARadius * 0.42;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(ACentre.x() + radius * std::cos(angle), ACentre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

void DrawLines(QPainter& APainter, const QRectF& AGrid, const TSU99Table& ATable) {
    const int n = ATable.ColCount();
    const double cell = AGrid.width() / n;
    const double thin = std::max(0.4, AGrid.width() * 0.0012);
    const double thick = std::max(1.2, AGrid.width() * 0.005);
    // Draws the line at index AIndex cells from the top left: a full-height vertical line when
    // AColumn is true, otherwise a full-width horizontal one.
    const auto line = [&](int AIndex, bool AColumn) {
        const double at = AIndex * cell;
        if (AColumn)
            APainter.drawLine(QLineF(AGrid.left() + at, AGrid.top(), AGrid.left() + at, AGrid.bottom()));
        else
            APainter.drawLine(QLineF(AGrid.left(), AGrid.top() + at, AGrid.right(), AGrid.top() + at));
    };
    // Flat caps keep inner lines from running past the frame by half their width.
    APainter.setPen(QPen(Ink, thin, Qt::SolidLine, Qt::FlatCap));
    for (int i = 1; i < n; ++i) {
        line(i, true);
        line(i, false);
    }
    // Squares need not be square (2 x 3): borders step differently across
    // and down.
    APainter.setPen(QPen(Ink, thick, Qt::SolidLine, Qt::FlatCap));
    for (int i = 1; i < n; ++i) {
        // For a 6x6 grid with squares 3 wide and 2 high, thick columns fall at index 3 and thick
        // rows at 2 and 4.
        if (i % ATable.InsideTableWidth() == 0) line(i, true);
        if (i % ATable.InsideTableHeight() == 0) line(i, false);
    }
    // The frame is drawn last, with square caps and miter joins, so its corners close and it
    // covers the ends of the inner lines.
    APainter.setPen(QPen(Ink, thick, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(AGrid);
}

} // namespace

QFont PrintFont(double APointSize, bool ABold) {
    // The style hint lets font matching fall back to another sans-serif face when DejaVu Sans is
    // not installed.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(APointSize);
    font.setBold(ABold);
    return font;
}

void DrawCaption(QPainter& APainter, const QRectF& ACaption, int AIndex, const std::string& ANumber,
                 int AColCount, uint8_t ALevel) {
    const double height = ACaption.height();
    const double radius = height * 0.36;
    // Left edge of the leftmost of the four stars. With a caption 20 high the radius is 7.2,
    // centres are 17.28 apart, and the stars start 66.24 points left of the caption's right edge.
    const double starsLeft = ACaption.right() - radius - 3 * radius * 2.4 - radius;
    APainter.setPen(Ink);
    QRectF text = ACaption;
    // Each text is elided to the width still left before the stars. It is drawn, and then the left
    // edge moves past it plus AGap, so each later text gets less room.
    const auto write = [&](const QFont& AFont, const QString& AText, double AGap) {
        APainter.setFont(AFont);
        // Clipped at the stars: a caption never runs into them.
        const QString shown = APainter.fontMetrics().elidedText(AText, Qt::ElideRight,
                                                                 static_cast<int>(starsLeft - text.left()));
        APainter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, shown);
        text.setLeft(text.left() + APainter.fontMetrics().horizontalAdvance(shown) + AGap);
    };
    write(PrintFont(height * 0.72, true), QString::number(AIndex), height * 0.6);
    write(PrintFont(height * 0.7, false), QString("%1\u00D7%1").arg(AColCount), height * 0.6);
    // Fixed-width, so that a reader copying it out sees every symbol apart.
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(height * 0.62);
    write(mono, QString::fromStdString(ANumber), 0);

    APainter.setPen(QPen(Ink, std::max(0.5, height * 0.04)));
    for (int i = 0; i < 4; ++i) {
        const QPointF centre(ACaption.right() - radius - (3 - i) * radius * 2.4, ACaption.center().y());
        // Stars up to and including ALevel are filled: level 0 fills one star, and level 3 fills
        // all four.
        APainter.setBrush(i <= ALevel ? QBrush(Ink) : QBrush(Qt::NoBrush));
        APainter.drawPath(Star(centre, radius));
    }
    // Clears the brush so that paths drawn later with the same painter are not filled.
    APainter.setBrush(Qt::NoBrush);
}

void DrawGrid(QPainter& APainter, const QRectF& AGrid, const TSU99Table& APuzzle,
              const TSU99Table* ASolution) {
    const int n = APuzzle.ColCount();
    const double cell = AGrid.width() / n;
    const QFont given = PrintFont(cell * 0.56, true);
    const QFont solved = PrintFont(cell * 0.56, false);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const TSUCell* puzzleCell = APuzzle.GetCell(x, y);
            const bool isGiven = puzzleCell->GetBinValue() != 0;
            // A given always shows the puzzle's own cell. Any other cell shows the solution's
            // value when a solution is passed, and nothing otherwise.
            const TSUCell* shown = isGiven ? puzzleCell : ASolution ? ASolution->GetCell(x, y) : nullptr;
            // Empty cells, and cells the solution leaves unsolved, draw no text.
            if (shown == nullptr || shown->GetBinValue() == 0) continue;
            APainter.setFont(isGiven ? given : solved);
            APainter.setPen(isGiven ? Ink : SolvedInk);
            const QRectF box(AGrid.left() + x * cell, AGrid.top() + y * cell, cell, cell);
            APainter.drawText(box, Qt::AlignCenter, QString::fromStdString(shown->GetText()));
        }
    DrawLines(APainter, AGrid, APuzzle);
}

void DrawSolutionCount(QPainter& APainter, const QRectF& AGrid, TSolutionCount ACount) {
    APainter.setPen(QPen(Ink, std::max(0.8, AGrid.width() * 0.004), Qt::DashLine));
    APainter.setBrush(Qt::NoBrush);
    APainter.drawRect(AGrid);
    // Only None and Several get a count; every other value, including One, shows "?".
    const QString text = ACount == TSolutionCount::None      ? "0"
                         : ACount == TSolutionCount::Several ? "2+"
                                                             : "?";
    APainter.setPen(Ink);
    APainter.setFont(PrintFont(AGrid.width() * 0.3, true));
    APainter.drawText(AGrid, Qt::AlignCenter, text);
}
