#pragma once
// Reading one puzzle line into a grid.
#include <cstddef>
#include <string>

#include "model/Table.h"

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
// wrong and where, when the line is no puzzle; AShape receives the size and
// width as soon as they are known.
void ReadPuzzleLine(const std::string& ALine, TPuzzleFormat AFormat, int AWidth, TSU99Table& ATable,
                    TPuzzleShape& AShape);
