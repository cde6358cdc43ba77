#pragma once
// The character form of a puzzle, beside the mask string: one character a
// cell, row by row, as puzzle lines are typed, shared and stored.
#include <cstddef>
#include <memory>
#include <string>

#include "Table.h"

// The grid row by row, row 0 first, one GetText character per cell ('.' when
// the cell holds no single value).
std::string GridToChars(const TSU99Table& ATable);

// The longest puzzle line: the mask string of a 16 x 16 grid.
constexpr size_t MaxPuzzleLineLength = 4 * 16 * 16;

enum class TPuzzleFormat { Auto, Chars, Mask };

struct TPuzzleShape {
    int Size = 0;  // column count, 0 while unknown
    int Width = 0; // square width, 0 while unknown
};

// Sets ATable to the puzzle of ALine: N*N cell characters row by row, or a
// mask string of 4*N*N hexadecimal digits, N taken from the length. Lengths
// that fit both forms read as characters under TPuzzleFormat::Auto. AWidth 0
// takes the default width for N. Raises Exception, whose message says what is
// wrong and where (columns and rows counted from 1), when the line is no puzzle; AShape receives the size and
// width as soon as they are known.
void ReadPuzzleLine(const std::string& ALine, TPuzzleFormat AFormat, int AWidth, TSU99Table& ATable,
                    TPuzzleShape& AShape);
// The same into a table of the line's geometry, for a caller that has none:
// a kept one (TablePool.h), or one built once in that geometry.
std::unique_ptr<TSU99Table> ReadPuzzleLine(const std::string& ALine, TPuzzleFormat AFormat, int AWidth,
                                           TPuzzleShape& AShape);
