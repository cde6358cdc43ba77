/*
 * Draws a puzzle book into a PDF: pages of puzzles at the layout's places, then, when asked,
 * solution pages sorted by printed number. One lambda starts every page, adding a PDF page after
 * the first and drawing the title and page number. Page numbers therefore run across both
 * sections. BookPageCount predicts the same total from the puzzle count, and BookTitleProblem
 * checks titles against the bold 11-point font the header draws with.
 */
#include "BookPdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <algorithm>
#include <numeric>

#include "GridPainter.h"

namespace {

// Ceiling division: 7 puzzles at 4 a page take (7+3)/4 = 2 pages, and 0 puzzles take none.
int PagesFor(int ACount, int APerPage) {
    return (ACount + APerPage - 1) / APerPage;
}

// The title on top and the page number below.
void DrawPageFrame(QPainter& APainter, const QSizeF& APage, const QString& ATitle, int APageNumber) {
    APainter.setPen(Qt::black);
    if (!ATitle.isEmpty()) {
        const QRectF band = HeaderBand(APage);
        APainter.setFont(PrintFont(11, true));
        const QString shown =
            QFontMetricsF(APainter.font()).elidedText(ATitle, Qt::ElideRight, band.width());
        APainter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, shown);
    }
    APainter.setFont(PrintFont(9, false));
    APainter.drawText(FooterBand(APage), Qt::AlignHCenter | Qt::AlignVCenter, QString::number(APageNumber));
}

} // namespace

int BookPageCount(int ACount, const TBookLayout& ALayout) {
    // Seven puzzles at 4 a page with solutions take 2 puzzle pages plus (7+5)/6 = 2 solution
    // pages, 4 in all.
    return PagesFor(ACount, ALayout.PerPage) + (ALayout.Solutions ? PagesFor(ACount, BookSolutionsPerPage) : 0);
}

std::optional<QString> BookTitleProblem(const QString& ATitle) {
    const QRawFont font = QRawFont::fromFont(PrintFont(11, true));
    // Walks code points rather than UTF-16 units, so a character outside the basic plane is
    // checked as one character.
    for (const char32_t c : ATitle.toUcs4()) {
        const QString shown = QString::fromUcs4(&c, 1);
        const QString code = QString("U+%1").arg(static_cast<uint>(c), 4, 16, QChar('0')).toUpper();
        if (QChar::category(c) == QChar::Other_Control)
            return QString("the control character %1 cannot be printed").arg(code);
        // A space is accepted without asking the font.
        if (c != U' ' && !font.supportsCharacter(c))
            return QString("'%1' (%2) is not in the print font %3; the title cannot hold it")
                .arg(shown, code, font.familyName());
    }
    return std::nullopt;
}

void DrawBookPdf(QIODevice& ADevice, const std::vector<TBookPuzzle>& APuzzles, const TBookLayout& ALayout) {
    QPdfWriter writer(&ADevice);
    SetUpPdfWriter(writer, ALayout.Paper);
    if (!ALayout.Title.isEmpty()) writer.setTitle(ALayout.Title);
    const QSizeF page = PaperSize(ALayout.Paper);
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::Antialiasing);
    int pageNumber = 0;
    const auto startPage = [&] {
        // The writer opens with one page already, so only later pages call newPage.
        if (pageNumber > 0) writer.newPage();
        DrawPageFrame(painter, page, ALayout.Title, ++pageNumber);
    };

    const std::vector<TPlace> puzzlePlaces = PuzzlePlaces(page, ALayout.PerPage);
    for (size_t i = 0; i < APuzzles.size(); ++i) {
        // A new page starts whenever the place index wraps: with 4 places, puzzles 0, 4 and 8 each
        // open a page.
        if (i % puzzlePlaces.size() == 0) startPage();
        DrawPuzzlePlace(painter, puzzlePlaces[i % puzzlePlaces.size()], static_cast<int>(i + 1),
                        APuzzles[i].Printed, APuzzles[i].Level);
    }
    if (ALayout.Solutions) {
        // A reader who has the number finds the solution without the index.
        std::vector<size_t> order(APuzzles.size());
        std::iota(order.begin(), order.end(), 0);
        // Sorted by printed number, while each solution keeps its puzzle's book index i+1, so it
        // can be matched to the puzzle on its page.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return APuzzles[a].Printed.Number < APuzzles[b].Printed.Number;
        });
        const std::vector<TPlace> places = SolutionPlaces(page, BookSolutionsPerPage);
        for (size_t k = 0; k < order.size(); ++k) {
            if (k % places.size() == 0) startPage();
            const size_t i = order[k];
            DrawSolutionPlace(painter, places[k % places.size()], static_cast<int>(i + 1), APuzzles[i].Printed,
                              APuzzles[i].Level);
        }
    }
    // Ending the painter finishes the PDF on ADevice.
    painter.end();
}
