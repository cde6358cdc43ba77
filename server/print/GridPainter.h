#pragma once
// Drawing one puzzle's place on paper: its caption, its grid, or the mark
// that stands for a solution that cannot be printed.
#include <QPainter>
#include <QRectF>
#include <cstdint>

#include "PrintedPuzzle.h"

// The puzzle number, its size ("9×9") and the level as one to four filled
// stars out of four. Numbers and symbols only: the request carries no language.
void DrawCaption(QPainter& APainter, const QRectF& ACaption, int ANumber, int AColCount, uint8_t ALevel);

// Thin cell lines, thick square borders and outer frame, and the values:
// the givens of APuzzle in bold; with ASolution, its other values in grey.
void DrawGrid(QPainter& APainter, const QRectF& AGrid, const TSU99Table& APuzzle,
              const TSU99Table* ASolution = nullptr);

// Instead of a solution grid: a dashed frame with the number of solutions,
// "0" or "2+", or "?" when the search ran out of time.
void DrawSolutionCount(QPainter& APainter, const QRectF& AGrid, TSolutionCount ACount);
