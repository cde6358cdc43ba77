// X-wings: a value confined to the same two positions in two parallel lines.
#include <array>
#include <bit>

#include "MarkedTechniques.h"
#include "MaskTechniques.h"
#include "Solver.h"
#include "SolverScratch.h"
#include "UnitCells.h"
#include "model/Bits.h"
#include "model/Table.h"

uint16_t GetPositionMask(const TSUEntity& AEntity, uint16_t AMask) {
    uint16_t result = 0;
    const int count = AEntity.GetCellCount();
    for (int i = 0; i < count && i < 16; ++i)
        if (AEntity.GetCell(i)->GetPossible() & AMask) result |= static_cast<uint16_t>(1u << i);
    return result;
}

bool FindXWing(const TXWingPositions& APositions, int n, TXWing& AHit, uint16_t AValues) {
    for (uint16_t values = static_cast<uint16_t>(AValues & AllValuesMask(n)); values != 0;
         values &= static_cast<uint16_t>(values - 1)) {
        const int v = std::countr_zero(values);
        const auto& positions = APositions[v];
        for (int a = 0; a < n; ++a) {
            const uint16_t posA = positions[a];
            if (BitCount(posA) != 2) continue;
            for (int b = a + 1; b < n; ++b) {
                if (positions[b] != posA) continue;
                // Cross line p holds the pattern at its indices a and b; any
                // other line holding the value there loses it.
                for (int line = 0; line < n; ++line) {
                    if (line == a || line == b || (positions[line] & posA) == 0) continue;
                    AHit = {v, a, b, posA};
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

namespace {

// Applies AHit, found with rows (ARows) or columns as base lines, and logs it.
void ApplyXWing(TSU99Table& ATable, bool ARows, const TXWing& AHit) {
    const int n = ATable.ColCount();
    // Cell i of base line a: (i, a) on rows, (a, i) on columns.
    const auto cell = [&ATable, ARows](int ALine, int AIndex) {
        return ARows ? ATable.GetCell(AIndex, ALine) : ATable.GetCell(ALine, AIndex);
    };
    const uint16_t bit = static_cast<uint16_t>(1u << AHit.Value);
    ATable.FCurrentState.Points.clear();
    for (uint16_t rest = AHit.Positions; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
        const int p = std::countr_zero(rest);
        AddCellPoint(ATable.FCurrentState.Points, cell(AHit.LineA, p));
        AddCellPoint(ATable.FCurrentState.Points, cell(AHit.LineB, p));
        for (int i = 0; i < n; ++i) {
            TSUCell* other = cell(i, p);
            const uint16_t mask = other->GetPossible();
            if (i == AHit.LineA || i == AHit.LineB || (mask & bit) == 0) continue;
            other->SetPossible(static_cast<uint16_t>(mask & ~bit)); // raises on an emptied cell
        }
    }
    ATable.EndStep(ATable.FCurrentState);
}

} // namespace

bool TSU99Table::SolveXWings() {
    return SolveXWingsMarked(*this, nullptr);
}

bool SolveXWingsMarked(TSU99Table& ATable, uint16_t* AValues) {
    ReserveStepPoints(SolverScratch(ATable).UnitPoints, ATable.FCurrentState.Points, ATable.ColCount());
    ATable.BeginStep(TStepCode::XWing);
    // An X-wing of a value depends on where the value lies and nowhere else:
    // values that lost no cell since a search found nothing are passed over.
    const uint16_t values = AValues != nullptr ? *AValues : uint16_t{0xFFFF};
    // Both forms from one reading of the cells: the columns form looks only
    // when the rows form found nothing, and so changed nothing.
    const int n = ATable.ColCount();
    TXWingPositions byRows{}, byCols{};
    for (int x = 0; x < n; ++x) {
        const auto& cells = ATable.FCols[x]->FCells;
        for (int y = 0; y < n; ++y)
            AddXWingPositions(byRows, byCols, x, y, cells[y]->GetPossible() & values);
    }
    TXWing hit;
    for (const bool rows : {true, false})
        if (FindXWing(rows ? byRows : byCols, n, hit, values)) {
            ApplyXWing(ATable, rows, hit);
            return false;
        }
    if (AValues != nullptr) *AValues = 0;
    return true;
}
