#pragma once
// The subset and X-wing techniques over plain candidate masks. The grid's
// own steps read a unit's masks from its cells, run these and write back
// what changed, in cell order; the generator's removal test runs them on a
// grid of bare masks. One rule, two callers: both must pick the same hit.
#include <array>
#include <bit>
#include <cstdint>

// Index of the first cell (in unit order) whose mask is a naked subset that
// removes something from another cell of the unit; -1 when there is none.
int FindNakedSubset(const uint16_t* AMasks, int ACount);

// The first hidden subset of depth ADepth among ACount masks (see
// HiddenSubsets.cpp), 0 when there is none. Raises EPossibleBinMaskError on
// an empty mask when there is anything to search.
uint16_t FindHiddenSubsetMask(const uint16_t* AMasks, int ACount, int ADepth);

// The depth-1 hidden subset applied: every mask holding all its values is
// cut down to them. Returns the subset, or 0 when none was found or every
// such mask was already cut down.
uint16_t ApplyHiddenSubsetMasks(uint16_t* AMasks, int ACount);

// A value confined to the same two positions in two parallel lines.
struct TXWing {
    int Value = 0;            // 0-based
    int LineA = 0, LineB = 0; // LineA < LineB
    uint16_t Positions = 0;   // the two positions
};

// Where each value lies in each base line: [value][line], bit i set when
// cell i of the line holds the value.
using TXWingPositions = std::array<std::array<uint16_t, 16>, 16>;

// Notes the values of AMask in cell (AX, AY) in the positions of both
// forms: rows as base lines (AByRows) and columns (AByCols).
inline void AddXWingPositions(TXWingPositions& AByRows, TXWingPositions& AByCols, int AX, int AY,
                              uint16_t AMask) {
    for (uint16_t m = AMask; m != 0; m &= static_cast<uint16_t>(m - 1)) {
        const int v = std::countr_zero(m);
        AByRows[v][AY] |= static_cast<uint16_t>(1u << AX);
        AByCols[v][AX] |= static_cast<uint16_t>(1u << AY);
    }
}

// The first X-wing that removes something, from the positions of the
// values in the base lines (n of them, at most 16): by value, then first
// line, taking only the first second line that matches. Only the values of
// AValues (bit v for value v) are looked at: the others are known to hold
// none. False when there is none.
bool FindXWing(const TXWingPositions& APositions, int n, TXWing& AHit, uint16_t AValues = 0xFFFF);
