#pragma once
// Drawing one puzzle's place on paper: its caption, its grid, or the mark
// that stands for a solution that cannot be printed.
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <cstdint>
#include <string>

#include "PrintedPuzzle.h"

// DejaVu Sans, the face every printed text is drawn in.
QFont PrintFont(double APointSize, bool ABold);

// The puzzle's place on paper (1, 2, ...), its size ("9×9"), its puzzle
// number and the level as one to four filled stars out of four. Numbers and
// symbols only: the request carries no language.
void DrawCaption(QPainter& APainter, const QRectF& ACaption, int AIndex, const std::string& ANumber,
                 int AColCount, uint8_t ALevel);

// Thin cell lines, thick square borders and outer frame, and the values:
// the givens of APuzzle in bold; with ASolution, its other values in grey.
void DrawGrid(QPainter& APainter, const QRectF& AGrid, const TSU99Table& APuzzle,
              const TSU99Table* ASolution = nullptr);

// Instead of a solution grid: a dashed frame with the number of solutions,
// "0" or "2+", or "?" when the search ran out of time.
void DrawSolutionCount(QPainter& APainter, const QRectF& AGrid, TSolutionCount ACount);
