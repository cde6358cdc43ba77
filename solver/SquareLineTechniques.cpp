// Pointing and claiming: the overlap of a square with a grid row or column.
#include <algorithm>
#include <bit>

#include "BitTricks.h"
#include "MarkedTechniques.h"
#include "SolverScratch.h"
#include "SquareLines.h"
#include "UnitCells.h"
#include "model/Bits.h"
#include "model/Table.h"

namespace {

// Cell AIndex of row line (ARows) or column line ALine of ASquare.
TSUCell* LineCell(const TSU33Table& ASquare, bool ARows, int ALine, int AIndex) {
    return ARows ? ASquare.GetCellAt(AIndex, ALine) : ASquare.GetCellAt(ALine, AIndex);
}

int LineCount(const TSU33Table& ASquare, bool ARows) {
    return ARows ? ASquare.Height() : ASquare.Width();
}
int LineLength(const TSU33Table& ASquare, bool ARows) {
    return ARows ? ASquare.Width() : ASquare.Height();
}

const TSU33TableLine& Line(const TSU33Table& ASquare, bool ARows, int ALine) {
    if (ARows) return *ASquare.FTableRows[ALine];
    return *ASquare.FTableCols[ALine];
}

// Whether the marks ABands (nullptr: look everywhere) leave square
// (ASquareCol, ASquareRow) to look at.
bool Examines(const uint16_t* ABands, bool ARows, int ASquareCol, int ASquareRow) {
    return ABands == nullptr || ((*ABands >> (ARows ? ASquareRow : ASquareCol)) & 1) != 0;
}

// RemovePossible of a square line, reporting only whether a cell changed. The
// new mask is compared with the stored word, so a cell still holding bits
// above its value count counts as changed once and is normalised.
bool RemoveFromLine(const TSU33Table& ASquare, bool ARows, int ALine, uint16_t AMask) {
    bool changed = false;
    for (int i = 0; i < LineLength(ASquare, ARows); ++i) {
        TSUCell* cell = LineCell(ASquare, ARows, ALine, i);
        const uint16_t reduced = static_cast<uint16_t>(cell->GetPossible() & ~AMask);
        if (reduced == cell->FPossible) continue;
        cell->SetPossible(reduced); // raises on an emptied cell
        changed = true;
    }
    return changed;
}

// The square at position AOther of the band (rows) or stack (columns) of
// square (ASquareCol, ASquareRow).
const TSU33Table& BandSquare(const TSU99Table& ATable, bool ARows, int ASquareCol, int ASquareRow,
                             int AOther) {
    return ARows ? *ATable.GetSquare(AOther, ASquareRow) : *ATable.GetSquare(ASquareCol, AOther);
}

// Line ALine of the square BandSquare names.
const TLineSummary& BandLine(const TSquareLines& ALines, bool ARows, int ASquareCol, int ASquareRow,
                             int AOther, int ALine) {
    return ARows ? ALines.Of(ARows, AOther, ASquareRow, ALine) : ALines.Of(ARows, ASquareCol, AOther, ALine);
}

// Adds to APoints the cells of ALine that hold a value of AMask.
void AddLineCellPoints(TPointArray& APoints, const TSU33TableLine& ALine, uint16_t AMask) {
    const int count = ALine.GetCellCount();
    for (int i = 0; i < count; ++i) {
        const TSUCell* cell = ALine.GetCell(i);
        if (cell->GetPossible() & AMask) AddCellPoint(APoints, cell);
    }
}

} // namespace

void TSquareLines::Read(const TSU99Table& ATable) {
    // Nothing of a grid read before stays, not even the squares it had
    // beyond this one's.
    FRawSquares = 0;
    ReadSquares(ATable, static_cast<uint16_t>((1u << ATable.SquareCount()) - 1));
}

void TSquareLines::ReadSquares(const TSU99Table& ATable, uint16_t ASquares) {
    FSquareCols = ATable.SquareColCount();
    for (uint16_t rest = ASquares; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
        const int q = std::countr_zero(rest);
        const TSU33Table& square = *ATable.FSquares[q];
        auto& rows = FLines[0][static_cast<size_t>(q)];
        auto& cols = FLines[1][static_cast<size_t>(q)];
        std::fill_n(rows.begin(), square.Height(), TLineSummary{});
        std::fill_n(cols.begin(), square.Width(), TLineSummary{});
        bool anyRaw = false;
        for (int r = 0; r < square.Height(); ++r)
            for (int c = 0; c < square.Width(); ++c) {
                const TSUCell* cell = square.GetCellAt(c, r);
                const uint16_t mask = cell->GetPossible();
                const auto unsolved = static_cast<uint16_t>(mask & ~SolvedBit(mask));
                const bool raw = mask != cell->FPossible;
                anyRaw |= raw;
                for (TLineSummary* line : {&rows[static_cast<size_t>(r)], &cols[static_cast<size_t>(c)]}) {
                    line->All |= mask;
                    line->Unsolved |= unsolved;
                    line->Raw |= raw;
                }
            }
        const auto bit = static_cast<uint16_t>(1u << q);
        FRawSquares = static_cast<uint16_t>((FRawSquares & ~bit) | (bit & MaskIf(anyRaw)));
    }
}

bool TSU99Table::SolvePointing(bool ARows) {
    TSquareLines lines;
    lines.Read(*this);
    return SolvePointingMarked(*this, ARows, nullptr, lines);
}

bool TSU99Table::SolveClaiming(bool ARows) {
    TSquareLines lines;
    lines.Read(*this);
    return SolveClaimingMarked(*this, ARows, nullptr, lines);
}

namespace {

// Line Line (a row line when Rows, else a column line) of square
// (SquareCol, SquareRow), with the band (rows) or stack (columns) of
// squares it lies in: what the scan both techniques share hands over.
struct TBandLine {
    const TSU99Table& Table;
    const TSquareLines& Lines;
    bool Rows;
    int SquareCol, SquareRow;
    int Line;

    const TSU33Table& Square() const { return *Table.GetSquare(SquareCol, SquareRow); }
    int LineCount() const { return ::LineCount(Square(), Rows); }
    // Squares in the band or stack, this one included, and this one's place.
    int Squares() const { return Rows ? Table.SquareColCount() : Table.SquareRowCount(); }
    int Own() const { return Rows ? SquareCol : SquareRow; }
    // Square AOther of the band or stack.
    const TSU33Table& Other(int AOther) const {
        return BandSquare(Table, Rows, SquareCol, SquareRow, AOther);
    }
    // Line AIndex of this square, and this line in square AOther, summarised.
    const TLineSummary& OwnLine(int AIndex) const { return Lines.Of(Rows, SquareCol, SquareRow, AIndex); }
    const TLineSummary& OtherLine(int AOther) const {
        return BandLine(Lines, Rows, SquareCol, SquareRow, AOther, Line);
    }
};

// Both techniques look at one band (rows) or stack (columns) of squares at a
// time: what they find there depends on its cells alone. They act where the
// line summaries say a removal changes a cell; only the first square line
// that acts (AActs answers true once it has made its changes) changes
// anything, and it ends the call with one log entry.
template <typename TActs>
bool ScanSquareLines(TSU99Table& ATable, bool ARows, uint16_t* ABands, const TSquareLines& ALines,
                     TStepCode ACode, const TActs& AActs) {
    ReserveStepPoints(SolverScratch(ATable).UnitPoints, ATable.FCurrentState.Points, ATable.ColCount());
    ATable.BeginStep(ACode);
    for (int sx = 0; sx < ATable.SquareColCount(); ++sx)
        for (int sy = 0; sy < ATable.SquareRowCount(); ++sy) {
            if (!Examines(ABands, ARows, sx, sy)) continue;
            const int lines = LineCount(*ATable.GetSquare(sx, sy), ARows);
            for (int k = 0; k < lines; ++k)
                if (AActs(TBandLine{ATable, ALines, ARows, sx, sy, k})) {
                    ATable.EndStep(ATable.FCurrentState);
                    return false;
                }
        }
    if (ABands != nullptr) *ABands = 0;
    return true;
}

} // namespace

bool SolvePointingMarked(TSU99Table& ATable, bool ARows, uint16_t* ABands, const TSquareLines& ALines) {
    const TStepCode code = ARows ? TStepCode::PointingRow : TStepCode::PointingCol;
    return ScanSquareLines(ATable, ARows, ABands, ALines, code, [&](const TBandLine& ALine) {
        // The tests of each line and square are combined without a branch
        // on each: their answers come in no order a processor could guess.
        uint16_t mask = ALine.OwnLine(ALine.Line).Unsolved;
        for (int l = 0; l < ALine.LineCount(); ++l)
            mask &= static_cast<uint16_t>(~(ALine.OwnLine(l).Unsolved & MaskIf(l != ALine.Line)));
        if (mask == 0) return false;
        bool acts = false;
        for (int m = 0; m < ALine.Squares(); ++m)
            acts |= (m != ALine.Own()) & static_cast<int>(ALine.OtherLine(m).LosesAny(mask));
        if (!acts) return false;
        for (int m = 0; m < ALine.Squares(); ++m)
            if (m != ALine.Own() && RemoveFromLine(ALine.Other(m), ARows, ALine.Line, mask))
                AddLineCellPoints(ATable.FCurrentState.Points, Line(ALine.Square(), ARows, ALine.Line), mask);
        return true;
    });
}

bool SolveClaimingMarked(TSU99Table& ATable, bool ARows, uint16_t* ABands, const TSquareLines& ALines) {
    const TStepCode code = ARows ? TStepCode::ClaimingRow : TStepCode::ClaimingCol;
    return ScanSquareLines(ATable, ARows, ABands, ALines, code, [&](const TBandLine& ALine) {
        // Without a branch on each line and square, as in pointing.
        uint16_t outside = 0;
        for (int m = 0; m < ALine.Squares(); ++m)
            outside |= ALine.OtherLine(m).All & MaskIf(m != ALine.Own());
        const auto inside = static_cast<uint16_t>(~outside);
        bool acts = false;
        for (int l = 0; l < ALine.LineCount(); ++l)
            acts |= (l != ALine.Line) & static_cast<int>(ALine.OwnLine(l).LosesAny(inside));
        if (!acts) return false;
        // The points show the line that acted, once for each line it cut.
        for (int l = 0; l < ALine.LineCount(); ++l) {
            if (l == ALine.Line || !RemoveFromLine(ALine.Square(), ARows, l, inside)) continue;
            for (int m = 0; m < ALine.Squares(); ++m)
                if (m != ALine.Own())
                    AddLineCellPoints(ATable.FCurrentState.Points, Line(ALine.Other(m), ARows, ALine.Line),
                                      0xFFFF);
        }
        return true;
    });
}
