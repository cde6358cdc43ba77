#pragma once
// The words of the explanations in one language, and the naming of cells,
// units and values on a grid of a given shape. Used by Explain*.cpp only.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "model/Types.h"
#include "solver/LevelNames.h"

// A unit of the grid: the row or column with that index, or the square with
// that FSquares index (square column + square row x square columns).
struct TUnit {
    enum TKind : uint8_t { Square, Row, Col } Kind = Row;
    int Index = 0;
};

struct TPhrases;

class TExplainWords {
public:
    TExplainWords(TLanguage ALanguage, int AColCount, int AInsideTableWidth);

    const TPhrases& Say() const { return *FPhrases; }
    int ColCount() const { return FSize; }

    // "r3c5" / "L3C5", and several of them joined by ", ".
    std::string Cell(TPoint APoint) const;
    std::string Cells(const TPointArray& APoints) const;
    // The values of AMask as the board writes them, joined by ", ".
    std::string Values(uint16_t AMask) const;
    std::string Value(int AValue) const;
    // "row 3", "column 5", "the square at rows 1-3, columns 4-6".
    std::string Unit(TUnit AUnit) const;

    TUnit SquareOf(TPoint APoint) const;
    bool Contains(TUnit AUnit, TPoint APoint) const;
    // The first unit, squares before rows before columns, that holds every
    // cell of APoints; nothing when APoints is empty or spans no unit.
    std::optional<TUnit> CommonUnit(const TPointArray& APoints) const;
    // Every cell of AUnit in unit order.
    TPointArray CellsOf(TUnit AUnit) const;

private:
    const TPhrases* FPhrases;
    int FSize;
    int FWidth;
    int FHeight;
};

// The sentences and names of one language. "{0}", "{1}", ... stand for the
// arguments of Fill.
struct TPhrases {
    const char* Cell;          // row, column
    const char* RowUnit;       // row
    const char* ColUnit;       // column
    const char* SquareUnit;    // first row, last row, first column, last column
    const char* ListSeparator; // between groups of a removal list

    const char* Start;        // cells with a value, all cells
    const char* Guess;        // value, cell
    const char* GuessOutcome; // value, cell, outcome
    const char* Branch;
    const char* Solved;
    const char* Stuck;         // open cells
    const char* Contradiction; // what
    const char* Repeats;       // value, unit
    const char* NoCandidate;   // cell
    const char* NothingFits;
    const char* Removal;         // values, cells
    const char* NowSolved;       // list of cell = value
    const char* Elimination;     // unit, solved cells, removals
    const char* HiddenSingle;    // unit, value, cell
    const char* BoxLine;         // name, where, values, line or square, removals
    const char* NakedOne;        // name, unit, cell, values, removals
    const char* NakedMany;       // name, unit, cells, values, removals
    const char* HiddenSubset;    // name, unit, values, cells, removals
    const char* LinePair[2];     // rows, columns: first, second
    const char* LinesWord[2];    // "rows", "columns"
    const char* XWing;           // base lines, value, cross lines, cross word, removals
    const char* NoChange;        // name
    const char* NakedSingleHint; // name, cell, value

    const char* Outcomes[4]; // solved, contradiction, guesses further, search stopped

    const char* EliminationName;
    const char* HiddenSingleName;
    const char* PointingName;
    const char* ClaimingName;
    const char* NakedNames[5];  // size 1, 2, 3, 4, more
    const char* HiddenNames[5]; // size 1, 2, 3, 4, more

    const char* LevelLine; // level, score, terms, rule
    const char* Terms[8];  // open cells, entries, pointing, claiming, singles in squares/rows/columns, naked
    const char* Rules[6];  // in TLevelRule order; {0} is the level name
};

// Appends AItem to AList, after ASeparator unless AList is empty.
void AppendItem(std::string& AList, const char* ASeparator, const std::string& AItem);

// ATemplate with "{i}" replaced by the i-th argument.
std::string Fill(const char* ATemplate, std::initializer_list<std::string> AArgs);

// The value of a solved cell, or 0.
int SolvedValue(const TPossibleBinMasks& AMasks, TPoint APoint);

// "value 1 repeats in row 1" for the first value solved twice in one unit,
// rows first, then columns, then squares; nothing when no value repeats.
std::optional<std::string> RepeatedValue(const TPossibleBinMasks& AMasks, const TExplainWords& AWords);
