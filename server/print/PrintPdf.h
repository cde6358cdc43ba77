#pragma once
// The two-page PDF answering a print request: the puzzles on page 1, their
// solutions small on page 2. Its parts draw the book's pages too.
#include <QByteArray>
#include <QSizeF>
#include <cstdint>
#include <vector>

#include "PageLayout.h"
#include "PrintedPuzzle.h"

class QPainter;
class QPdfWriter;

enum class TPaper { A4, Letter };

// The page size in points.
QSizeF PaperSize(TPaper APaper);

// Pages of APaper without margins, one device unit per point: the layout
// and pdftotext's crop boxes share one unit.
void SetUpPdfWriter(QPdfWriter& AWriter, TPaper APaper);

// APuzzle in its place on a puzzle page: the caption (AIndex, size, number,
// ALevel) and the givens.
void DrawPuzzlePlace(QPainter& APainter, const TPlace& APlace, int AIndex, const TPrintedPuzzle& APuzzle,
                     uint8_t ALevel);
// The same on a solution page: the caption and the solution, or the count of
// solutions that stands for it.
void DrawSolutionPlace(QPainter& APainter, const TPlace& APlace, int AIndex, const TPrintedPuzzle& APuzzle,
                       uint8_t ALevel);

// APuzzles (1 to APuzzlesPerPage of them, same geometry) numbered from 1.
QByteArray DrawPrintPdf(const std::vector<TPrintedPuzzle>& APuzzles, int APuzzlesPerPage, uint8_t ALevel,
                        TPaper APaper);
