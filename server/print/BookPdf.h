#pragma once
// A book of puzzles: pages of puzzles in order, then their solutions ordered
// by puzzle number, drawn with the print request's own places and painters.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "PrintPdf.h"

class QIODevice;

struct TBookPuzzle {
    TPrintedPuzzle Printed;
    uint8_t Level = 0; // 0 Easy .. 3 Evil
};

struct TBookLayout {
    int PerPage = 4; // 1, 2, 4 or 6
    TPaper Paper = TPaper::A4;
    bool Solutions = true; // a solutions section at the end
    QString Title;         // at the head of every page; may be empty
};

// Six solutions a page, as on the print request's second page.
inline constexpr int BookSolutionsPerPage = 6;

// The pages a book of ACount puzzles takes.
int BookPageCount(int ACount, const TBookLayout& ALayout);

// Why ATitle cannot go at the head of a page, or nothing when it can: a
// control character, or a character the print font does not draw (another
// font drawing it would depend on what the machine happens to have).
std::optional<QString> BookTitleProblem(const QString& ATitle);

// Draws the book onto ADevice, open for writing: APuzzles with their index
// from 1, ALayout.PerPage a page, then the solutions. Every page carries the
// title on top, elided to the page's width, and its number below.
void DrawBookPdf(QIODevice& ADevice, const std::vector<TBookPuzzle>& APuzzles, const TBookLayout& ALayout);
