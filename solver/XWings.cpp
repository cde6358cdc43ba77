// X-wings: a value confined to the same two positions in two parallel lines.
#include <array>
#include <bit>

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

namespace {

// One form of the X-wing scan: base lines are rows (ARows) or columns.
bool FindXWing(TSU99Table& ATable, bool ARows) {
    const int n = ATable.ColCount();
    // Cell i of base line a: (i, a) on rows, (a, i) on columns.
    const auto cell = [&ATable, ARows](int ALine, int AIndex) {
        return ARows ? ATable.GetCell(AIndex, ALine) : ATable.GetCell(ALine, AIndex);
    };
    // GetPositionMask of every base line for every value at once; the scan
    // stops at its first change, so these stay current for as long as it runs.
    std::array<std::array<uint16_t, 16>, 16> positions{};
    for (int a = 0; a < n; ++a)
        for (int i = 0; i < n; ++i)
            for (uint16_t m = cell(a, i)->GetPossible(); m != 0; m &= static_cast<uint16_t>(m - 1))
                positions[std::countr_zero(m)][a] |= static_cast<uint16_t>(1u << i);
    bool changed = false;
    for (int v = 0; v < n && !changed; ++v) {
        const uint16_t bit = static_cast<uint16_t>(1u << v);
        for (int a = 0; a < n && !changed; ++a) {
            const uint16_t posA = positions[v][a];
            if (BitCount(posA) != 2) continue;
            for (int b = a + 1; b < n; ++b) {
                if (positions[v][b] != posA) continue;
                ATable.FCurrentState.Points.clear();
                for (uint16_t rest = posA; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
                    const int p = std::countr_zero(rest);
                    // Cross line p holds cell a and cell b of the pattern at its indices a and b.
                    AddCellPoint(ATable.FCurrentState.Points, cell(a, p));
                    AddCellPoint(ATable.FCurrentState.Points, cell(b, p));
                    for (int i = 0; i < n; ++i) {
                        if (i == a || i == b) continue;
                        TSUCell* other = cell(i, p);
                        const uint16_t mask = other->GetPossible();
                        if ((mask & bit) == 0) continue;
                        other->SetPossible(static_cast<uint16_t>(mask & ~bit)); // raises on an emptied cell
                        changed = true;
                    }
                }
                break;
            }
        }
    }
    if (changed) ATable.EndStep(ATable.FCurrentState);
    return !changed;
}

} // namespace

bool TSU99Table::SolveXWings() {
    ReserveStepPoints(SolverScratch(*this).UnitPoints, FCurrentState.Points, ColCount());
    BeginStep(TStepCode::XWing);
    return FindXWing(*this, true) && FindXWing(*this, false);
}
