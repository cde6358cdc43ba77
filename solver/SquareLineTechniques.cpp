// Pointing and claiming: the overlap of a square with a grid row or column.
#include <bit>

#include "BitTricks.h"
#include "MarkedTechniques.h"
#include "SolverScratch.h"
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

// What a square line's GetPossible answers: the candidates of its unsolved cells.
uint16_t UnsolvedPossible(const TSU33Table& ASquare, bool ARows, int ALine) {
    uint16_t result = 0;
    for (int i = 0; i < LineLength(ASquare, ARows); ++i) {
        const uint16_t mask = LineCell(ASquare, ARows, ALine, i)->GetPossible();
        if (!IsSingleBit(mask)) result |= mask;
    }
    return result;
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

// Adds to APoints the cells of ALine that hold a value of AMask.
void AddLineCellPoints(TPointArray& APoints, const TSU33TableLine& ALine, uint16_t AMask) {
    const int count = ALine.GetCellCount();
    for (int i = 0; i < count; ++i) {
        const TSUCell* cell = ALine.GetCell(i);
        if (cell->GetPossible() & AMask) AddCellPoint(APoints, cell);
    }
}

} // namespace

bool TSU99Table::SolvePointing(bool ARows) {
    return SolvePointingMarked(*this, ARows, nullptr);
}

bool TSU99Table::SolveClaiming(bool ARows) {
    return SolveClaimingMarked(*this, ARows, nullptr);
}

// Both techniques look at one band (rows) or stack (columns) of squares at a
// time: what they find there depends on its cells alone.
bool SolvePointingMarked(TSU99Table& ATable, bool ARows, uint16_t* ABands) {
    ReserveStepPoints(SolverScratch(ATable).UnitPoints, ATable.FCurrentState.Points, ATable.ColCount());
    ATable.BeginStep(ARows ? TStepCode::PointingRow : TStepCode::PointingCol);
    const int others = ARows ? ATable.SquareColCount() : ATable.SquareRowCount();
    for (int sx = 0; sx < ATable.SquareColCount(); ++sx)
        for (int sy = 0; sy < ATable.SquareRowCount(); ++sy) {
            if (ABands != nullptr && ((*ABands >> (ARows ? sy : sx)) & 1) == 0) continue;
            const TSU33Table& square = *ATable.GetSquare(sx, sy);
            const int own = ARows ? sx : sy;
            const int lines = LineCount(square, ARows);
            // Removals below touch other squares only, so these stay current.
            uint16_t possible[16];
            for (int k = 0; k < lines; ++k)
                possible[k] = UnsolvedPossible(square, ARows, k);
            for (int k = 0; k < lines; ++k) {
                uint16_t mask = possible[k];
                for (int l = 0; l < lines; ++l)
                    if (l != k) mask &= static_cast<uint16_t>(~possible[l]);
                if (mask == 0) continue;
                bool changed = false;
                for (int m = 0; m < others; ++m) {
                    if (m == own) continue;
                    if (!RemoveFromLine(BandSquare(ATable, ARows, sx, sy, m), ARows, k, mask)) continue;
                    AddLineCellPoints(ATable.FCurrentState.Points, Line(square, ARows, k), mask);
                    changed = true;
                }
                if (changed) {
                    ATable.EndStep(ATable.FCurrentState);
                    return false;
                }
            }
        }
    if (ABands != nullptr) *ABands = 0;
    return true;
}

bool SolveClaimingMarked(TSU99Table& ATable, bool ARows, uint16_t* ABands) {
    ReserveStepPoints(SolverScratch(ATable).UnitPoints, ATable.FCurrentState.Points, ATable.ColCount());
    const TStepCode code = ARows ? TStepCode::ClaimingRow : TStepCode::ClaimingCol;
    const int others = ARows ? ATable.SquareColCount() : ATable.SquareRowCount();
    for (int sx = 0; sx < ATable.SquareColCount(); ++sx)
        for (int sy = 0; sy < ATable.SquareRowCount(); ++sy) {
            if (ABands != nullptr && ((*ABands >> (ARows ? sy : sx)) & 1) == 0) continue;
            const TSU33Table& square = *ATable.GetSquare(sx, sy);
            const int own = ARows ? sx : sy;
            const int lines = LineCount(square, ARows);
            for (int k = 0; k < lines; ++k) {
                // Begun again for every line: the points only ever show the line that acted.
                ATable.BeginStep(code);
                uint16_t outside = 0;
                for (int m = 0; m < others; ++m) {
                    if (m == own) continue;
                    const TSU33Table& other = BandSquare(ATable, ARows, sx, sy, m);
                    for (int i = 0; i < LineLength(other, ARows); ++i)
                        outside |= LineCell(other, ARows, k, i)->GetPossible();
                }
                bool changed = false;
                for (int l = 0; l < lines; ++l) {
                    if (l == k) continue;
                    if (!RemoveFromLine(square, ARows, l, static_cast<uint16_t>(~outside))) continue;
                    for (int m = 0; m < others; ++m)
                        if (m != own)
                            AddLineCellPoints(ATable.FCurrentState.Points,
                                              Line(BandSquare(ATable, ARows, sx, sy, m), ARows, k), 0xFFFF);
                    changed = true;
                }
                if (changed) {
                    ATable.EndStep(ATable.FCurrentState);
                    return false;
                }
            }
        }
    if (ABands != nullptr) *ABands = 0;
    return true;
}
