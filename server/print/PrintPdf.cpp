/*
 * Builds the print PDF in memory: a QPdfWriter writes into a QBuffer over a QByteArray.
 * SetUpPdfWriter makes layout points and device units the same. The puzzles fill page 1 through
 * DrawPuzzlePlace; after newPage, their solutions fill page 2 through DrawSolutionPlace, both
 * pages laid out by PageLayout.
 */
#include "PrintPdf.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "GridPainter.h"

namespace {

QPageSize PageSizeOf(TPaper APaper) {
    // Every paper other than Letter is printed as A4.
    return QPageSize(APaper == TPaper::Letter ? QPageSize::Letter : QPageSize::A4);
}

} // namespace

QSizeF PaperSize(TPaper APaper) {
    return PageSizeOf(APaper).size(QPageSize::Point);
}

void SetUpPdfWriter(QPdfWriter& AWriter, TPaper APaper) {
    AWriter.setCreator(QStringLiteral("Zendrik"));
    AWriter.setTitle(QStringLiteral("Zendrik"));
    AWriter.setPageSize(PageSizeOf(APaper));
    // Zero margins put the painter's origin at the paper's own top left corner, where PageLayout
    // measures from.
    AWriter.setPageMargins(QMarginsF(0, 0, 0, 0));
    AWriter.setResolution(72);
}

void DrawPuzzlePlace(QPainter& APainter, const TPlace& APlace, int AIndex, const TPrintedPuzzle& APuzzle,
                     uint8_t ALevel) {
    DrawCaption(APainter, APlace.Caption, AIndex, APuzzle.Number, APuzzle.Puzzle->ColCount(), ALevel);
    DrawGrid(APainter, APlace.Grid, *APuzzle.Puzzle);
}

void DrawSolutionPlace(QPainter& APainter, const TPlace& APlace, int AIndex, const TPrintedPuzzle& APuzzle,
                       uint8_t ALevel) {
    DrawCaption(APainter, APlace.Caption, AIndex, APuzzle.Number, APuzzle.Puzzle->ColCount(), ALevel);
    // Only a puzzle with exactly one solution has a Solution grid; any other count draws its mark
    // instead.
    if (APuzzle.Count == TSolutionCount::One)
        DrawGrid(APainter, APlace.Grid, *APuzzle.Puzzle, APuzzle.Solution.get());
    else
        DrawSolutionCount(APainter, APlace.Grid, APuzzle.Count);
}

QByteArray DrawPrintPdf(const std::vector<TPrintedPuzzle>& APuzzles, int APuzzlesPerPage, uint8_t ALevel,
                        TPaper APaper) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    SetUpPdfWriter(writer, APaper);

    const QSizeF page = PaperSize(APaper);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    const std::vector<TPlace> puzzlePlaces = PuzzlePlaces(page, APuzzlesPerPage);
    for (size_t i = 0; i < APuzzles.size() && i < puzzlePlaces.size(); ++i)
        DrawPuzzlePlace(painter, puzzlePlaces[i], static_cast<int>(i + 1), APuzzles[i], ALevel);
    writer.newPage();
    // The solution layout is sized by the number of puzzle places, not by the number of puzzles.
    // With pp 4 and two puzzles, page 2 still has two columns and three rows, and only the first
    // two places are filled.
    const std::vector<TPlace> solutionPlaces = SolutionPlaces(page, static_cast<int>(puzzlePlaces.size()));
    for (size_t i = 0; i < APuzzles.size() && i < solutionPlaces.size(); ++i)
        DrawSolutionPlace(painter, solutionPlaces[i], static_cast<int>(i + 1), APuzzles[i], ALevel);
    // Ending the painter lets the writer finish the document into the buffer before pdf is
    // returned.
    painter.end();
    return pdf;
}
