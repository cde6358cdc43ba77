/*
 * Solves the request's own puzzle and then the bank's others, each within PrintSolveTimeLimit, and
 * renders them into one PDF.
 */
#include "PrintAnswer.h"

QByteArray RenderPrintRequest(const TPrintRequest& ARequest, const std::vector<std::string>& AOthers,
                              TPaper APaper) {
    std::vector<TPrintedPuzzle> puzzles;
    puzzles.push_back(
        SolveForPrint(ARequest.ColCount, ARequest.InsideTableWidth, ARequest.Masks, PrintSolveTimeLimit));
    // The loop stops once the list holds PuzzlesPerPage puzzles: with pp 2 and three others, only
    // the first other is solved.
    for (size_t i = 0; i < AOthers.size() && puzzles.size() < static_cast<size_t>(ARequest.PuzzlesPerPage);
         ++i)
        puzzles.push_back(
            SolveForPrint(ARequest.ColCount, ARequest.InsideTableWidth, AOthers[i], PrintSolveTimeLimit));
    return DrawPrintPdf(puzzles, ARequest.PuzzlesPerPage, ARequest.Level, APaper);
}
