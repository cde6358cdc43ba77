#include "PrintPdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "GridPainter.h"
#include "PageLayout.h"

namespace {

QPageSize PageSizeOf(TPaper APaper) {
    return QPageSize(APaper == TPaper::Letter ? QPageSize::Letter : QPageSize::A4);
}

} // namespace

QSizeF PaperSize(TPaper APaper) {
    return PageSizeOf(APaper).size(QPageSize::Point);
}

QByteArray DrawPrintPdf(const std::vector<TPrintedPuzzle>& APuzzles, int APuzzlesPerPage, uint8_t ALevel,
                        TPaper APaper) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Zendrik"));
    writer.setTitle(QStringLiteral("Zendrik"));
    writer.setPageSize(PageSizeOf(APaper));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // One device unit per point: the layout and pdftotext's crop boxes share
    // one unit.
    writer.setResolution(72);

    const QSizeF page = PaperSize(APaper);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<TPlace> puzzlePlaces = PuzzlePlaces(page, APuzzlesPerPage);
    for (size_t i = 0; i < APuzzles.size() && i < puzzlePlaces.size(); ++i) {
        DrawCaption(painter, puzzlePlaces[i].Caption, static_cast<int>(i + 1), APuzzles[i].Puzzle->ColCount(),
                    ALevel);
        DrawGrid(painter, puzzlePlaces[i].Grid, *APuzzles[i].Puzzle);
    }
    writer.newPage();
    const std::vector<TPlace> solutionPlaces = SolutionPlaces(page, static_cast<int>(puzzlePlaces.size()));
    for (size_t i = 0; i < APuzzles.size() && i < solutionPlaces.size(); ++i) {
        const TPrintedPuzzle& puzzle = APuzzles[i];
        DrawCaption(painter, solutionPlaces[i].Caption, static_cast<int>(i + 1), puzzle.Puzzle->ColCount(),
                    ALevel);
        if (puzzle.Count == TSolutionCount::One)
            DrawGrid(painter, solutionPlaces[i].Grid, *puzzle.Puzzle, puzzle.Solution.get());
        else
            DrawSolutionCount(painter, solutionPlaces[i].Grid, puzzle.Count);
    }
    painter.end();
    return pdf;
}
