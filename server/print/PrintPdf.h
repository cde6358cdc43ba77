#pragma once
// The two-page PDF answering a print request: the puzzles on page 1, their
// solutions small on page 2.
#include <QByteArray>
#include <QSizeF>
#include <cstdint>
#include <vector>

#include "PrintedPuzzle.h"

enum class TPaper { A4, Letter };

// The page size in points.
QSizeF PaperSize(TPaper APaper);

// APuzzles (1 to APuzzlesPerPage of them, same geometry) numbered from 1.
QByteArray DrawPrintPdf(const std::vector<TPrintedPuzzle>& APuzzles, int APuzzlesPerPage, uint8_t ALevel,
                        TPaper APaper);
