#pragma once
// The lines of every square of a grid, rows and columns, summarised in one
// reading of the cells: what pointing and claiming ask of them. The solve
// driver keeps them through a solve, reading again only the squares whose
// cells changed.
#include <array>
#include <cstdint>

#include "model/Table.h"

// One square line: the candidates of its unsolved cells (what its
// GetPossible answers) and of all its cells, and whether a cell still holds
// bits above its value count.
struct TLineSummary {
    uint16_t Unsolved = 0;
    uint16_t All = 0;
    bool Raw = false;

    // Whether removing AMask from the line changes a cell: a cell holding
    // bits above its value count counts as changed (it is normalised).
    bool LosesAny(uint16_t AMask) const { return Raw | ((All & AMask) != 0); }
};

class TSquareLines {
public:
    // Summarises ATable's square lines as they are now.
    void Read(const TSU99Table& ATable);
    // The same for the squares of ASquares alone (bit q: FSquares[q]), the
    // others summarised as they were.
    void ReadSquares(const TSU99Table& ATable, uint16_t ASquares);
    // Line ALine, a row line (ARows) or column line, of square (ASquareCol,
    // ASquareRow).
    const TLineSummary& Of(bool ARows, int ASquareCol, int ASquareRow, int ALine) const {
        return FLines[ARows ? 0 : 1][static_cast<size_t>(ASquareCol + ASquareRow * FSquareCols)]
                     [static_cast<size_t>(ALine)];
    }
    // The squares (bit q: FSquares[q]) with a cell that held bits above its
    // values when read.
    uint16_t RawSquares() const { return FRawSquares; }

private:
    int FSquareCols = 1;
    uint16_t FRawSquares = 0;
    std::array<std::array<std::array<TLineSummary, 16>, 16>, 2> FLines;
};
