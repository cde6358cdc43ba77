#pragma once
// Helpers shared by the board tests: puzzles laid from text, a board
// rendered to an image, and probes of that image.
#include <QImage>
#include <QRect>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "board/TSudoku9x9.h"

// Colours the board draws with, as 0xRRGGBB.
namespace Rgb {
constexpr QRgb Changed = 0xFFFFC0;
constexpr QRgb Involved = 0xC0C0FF;
constexpr QRgb Selected = 0xC0DCC0;
constexpr QRgb Given = 0xE0E0E0;
constexpr QRgb Plain = 0xFFFFFF;
constexpr QRgb RepeatSelected = 0xFF0000;
constexpr QRgb Repeat = 0xC0C0C0;
constexpr QRgb Outline = 0x808080;
constexpr QRgb Ink = 0x000000;
} // namespace Rgb

// Lays one text per row into the grid: "." empty, else the cell's text.
void Lay(TSU99Table& ATable, const std::vector<std::string>& ARows);

// A board of the given geometry and size whose root holds the givens and
// whose Table is a working copy under it (as after a new puzzle).
std::unique_ptr<TSudoku9x9> MakeBoard(int AColCount, int AWidth, QSize ASize,
                                      const std::vector<std::string>& AGivens = {});

QImage Render(TSudoku9x9& ABoard);
// The colour inside cell (X, Y), away from its outline and its text.
QRgb CellColour(const QImage& AImage, const TSudoku9x9& ABoard, int X, int Y);
QRect CellTextRect(const TSudoku9x9& ABoard, int X, int Y);
// Pixels of AImage inside ARect that are neither white-ish background nor
// the given background: the cell's ink.
int DarkPixels(const QImage& AImage, const QRect& ARect);
// Bounding box of the pixels that differ between two images of one size.
QRect DiffBox(const QImage& A, const QImage& B);
