#pragma once
// The solver's scratch space of one table, kept between technique calls so
// that a call allocates nothing. The table owns it (FScratch) without
// knowing what it holds.
#include "UnitMarks.h"
#include "model/Table.h"

struct TSolverScratch : TTableScratch {
    TUnitMarks Marks;
    // Points of one unit, reused by the techniques.
    TPointArray UnitPoints;
    // Log entries whose changes the reference test has seen; -1 before the
    // first, full test of a solve.
    int CompatibleStates = -1;

    size_t Bytes() const override { return sizeof(*this) + 16 + UnitPoints.capacity() * sizeof(TPoint); }
};

// ATable's scratch space, created on first use.
inline TSolverScratch& SolverScratch(TSU99Table& ATable) {
    if (!ATable.FScratch) ATable.FScratch = std::make_unique<TSolverScratch>();
    // Only the solver ever sets FScratch.
    return static_cast<TSolverScratch&>(*ATable.FScratch);
}

// ATable's scratch space, or nullptr when it has none.
inline const TSolverScratch* FindSolverScratch(const TSU99Table& ATable) {
    return static_cast<const TSolverScratch*>(ATable.FScratch.get());
}
