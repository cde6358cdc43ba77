// The PDF as a reader sees it, through poppler's pdfinfo and pdftotext.
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>

#include "PdfFile.h"
#include "PrintFixtures.h"
#include "server/print/PageLayout.h"
#include "server/print/PrintPdf.h"

namespace {

// The empty cells of the puzzle in place APlace (0 to 3): one per row, so
// the solution is the pattern, and a different set per place.
std::function<bool(int, int)> Blanks(int AColCount, int APlace) {
    // For 9 columns at place 0 the blanks in rows 0, 1 and 2 are at columns 0, 2 and 4; one blank
    // per row makes each blank forced by its row.
    return [=](int x, int y) { return x == (2 * y + APlace) % AColCount; };
}

} // namespace

TEST(PrintPdf, TwoPagesWithTheGivensThenTheSolutionsInOrder) {
    // Squares 3, 2 and 4 columns wide, giving 9x9, 6x6 and 16x16 grids.
    const struct { int ColCount, Width; } sizes[] = {{9, 3}, {6, 2}, {16, 4}};
    for (const auto& size : sizes)
        for (int pp : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << size.ColCount << "x" << size.ColCount << " pp " << pp);
            // Place 2 of two holds a puzzle with several solutions; four
            // places get three puzzles, as from a bank short of puzzles.
            const int count = pp == 4 ? 3 : pp;
            std::vector<std::function<bool(int, int)>> blanks;
            std::vector<TPrintedPuzzle> puzzles;
            for (int i = 0; i < count; ++i) {
                const bool several = pp == 2 && i == 1;
                // An all-blank grid has many solutions, which SolveForPrint must report as
                // Several.
                blanks.push_back(several ? [](int, int) { return true; } : Blanks(size.ColCount, i));
                puzzles.push_back(SolveForPrint(size.ColCount, size.Width,
                                                PatternMasks(size.ColCount, size.Width, blanks[i]), 10000));
                ASSERT_EQ(puzzles[i].Count, several ? TSolutionCount::Several : TSolutionCount::One);
            }
            const TPdfFile pdf(DrawPrintPdf(puzzles, pp, 2, TPaper::A4));
            const QString info = pdf.Info();
            // Always two pages, the givens page and the solutions page, whatever pp is.
            EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+2\\n"))) << info.toStdString();
            EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();

            const QSizeF page = PaperSize(TPaper::A4);
            const std::vector<TPlace> places = PuzzlePlaces(page, pp);
            const std::vector<TPlace> solutions = SolutionPlaces(page, pp);
            const auto all = [](int, int) { return true; };
            for (int i = 0; i < pp; ++i) {
                const bool filled = i < count;
                // An unfilled place expects no givens, so ReadingOrder returns an empty string for
                // it.
                const auto given = [&](int x, int y) { return filled && !blanks[i](x, y); };
                EXPECT_EQ(pdf.TextIn(1, places[i].Grid), ReadingOrder(size.ColCount, size.Width, given)) << i;
                const std::string solution = !filled ? ""
                                             : puzzles[i].Count == TSolutionCount::Several
                                                 ? "2+"
                                                 : ReadingOrder(size.ColCount, size.Width, all);
                // Both sides are whitespace-free text, as TextIn returns it.
                EXPECT_EQ(pdf.TextIn(2, solutions[i].Grid), solution) << i;
            }
        }
}

TEST(PrintPdf, LetterPaperOnRequest) {
    std::vector<TPrintedPuzzle> puzzles;
    puzzles.push_back(SolveForPrint(9, 3, PatternMasks(9, 3, Blanks(9, 0)), 10000));
    const TPdfFile pdf(DrawPrintPdf(puzzles, 1, 0, TPaper::Letter));
    // Letter is 612 by 792 points as pdfinfo reports it.
    EXPECT_TRUE(pdf.Info().contains("612 x 792 pts (letter)")) << pdf.Info().toStdString();
    EXPECT_EQ(pdf.TextIn(1, PuzzlePlaces(PaperSize(TPaper::Letter), 1)[0].Grid),
              ReadingOrder(9, 3, [](int x, int y) { return !Blanks(9, 0)(x, y); }));
}

TEST(PrintPdf, DrawingsOnSeveralThreadsAtOnceKeepTheirOwnPuzzles) {
    // The server draws on worker threads: nothing of one drawing may leak
    // into another.
    constexpr int Threads = 4;
    std::vector<QByteArray> pdfs(Threads);
    std::vector<std::thread> workers;
    for (int i = 0; i < Threads; ++i)
        workers.emplace_back([&pdfs, i] {
            std::vector<TPrintedPuzzle> puzzles;
            puzzles.push_back(SolveForPrint(16, 4, PatternMasks(16, 4, Blanks(16, i)), 10000));
            pdfs[i] = DrawPrintPdf(puzzles, 1, 3, TPaper::A4);
        });
    for (std::thread& worker : workers)
        worker.join();
    // All four PDFs use the same single place, so one grid box serves for every check.
    const QRectF grid = PuzzlePlaces(PaperSize(TPaper::A4), 1)[0].Grid;
    for (int i = 0; i < Threads; ++i)
        EXPECT_EQ(TPdfFile(pdfs[i]).TextIn(1, grid),
                  ReadingOrder(16, 4, [i](int x, int y) { return !Blanks(16, i)(x, y); }))
            << i;
}
