// X-wings: a value confined to the same two positions in two parallel lines.
#include <array>
#include <bit>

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

bool FindXWing(const uint16_t* AMasks, int n, TXWing& AHit) {
    // Positions of every value in every base line at once.
    std::array<std::array<uint16_t, 16>, 16> positions{};
    for (int a = 0; a < n; ++a)
        for (int i = 0; i < n; ++i)
            for (uint16_t m = AMasks[a * n + i]; m != 0; m &= static_cast<uint16_t>(m - 1))
                positions[std::countr_zero(m)][a] |= static_cast<uint16_t>(1u << i);
    for (int v = 0; v < n; ++v) {
        for (int a = 0; a < n; ++a) {
            const uint16_t posA = positions[v][a];
            if (BitCount(posA) != 2) continue;
            for (int b = a + 1; b < n; ++b) {
                if (positions[v][b] != posA) continue;
                // Cross line p holds the pattern at its indices a and b; any
                // other line holding the value there loses it.
                for (int line = 0; line < n; ++line) {
                    if (line == a || line == b || (positions[v][line] & posA) == 0) continue;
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

// One form of the X-wing scan: base lines are rows (ARows) or columns.
bool FindXWing(TSU99Table& ATable, bool ARows) {
    const int n = ATable.ColCount();
    // Cell i of base line a: (i, a) on rows, (a, i) on columns.
    const auto cell = [&ATable, ARows](int ALine, int AIndex) {
        return ARows ? ATable.GetCell(AIndex, ALine) : ATable.GetCell(ALine, AIndex);
    };
    std::array<uint16_t, 256> masks;
    for (int a = 0; a < n; ++a)
        for (int i = 0; i < n; ++i)
            masks[a * n + i] = cell(a, i)->GetPossible();
    TXWing hit;
    if (!FindXWing(masks.data(), n, hit)) return true;
    const uint16_t bit = static_cast<uint16_t>(1u << hit.Value);
    ATable.FCurrentState.Points.clear();
    for (uint16_t rest = hit.Positions; rest != 0; rest &= static_cast<uint16_t>(rest - 1)) {
        const int p = std::countr_zero(rest);
        AddCellPoint(ATable.FCurrentState.Points, cell(hit.LineA, p));
        AddCellPoint(ATable.FCurrentState.Points, cell(hit.LineB, p));
        for (int i = 0; i < n; ++i) {
            const uint16_t mask = masks[i * n + p];
            if (i == hit.LineA || i == hit.LineB || (mask & bit) == 0) continue;
            cell(i, p)->SetPossible(static_cast<uint16_t>(mask & ~bit)); // raises on an emptied cell
        }
    }
    ATable.EndStep(ATable.FCurrentState);
    return false;
}

} // namespace

bool TSU99Table::SolveXWings() {
    ReserveStepPoints(SolverScratch(*this).UnitPoints, FCurrentState.Points, ColCount());
    BeginStep(TStepCode::XWing);
    return FindXWing(*this, true) && FindXWing(*this, false);
}
