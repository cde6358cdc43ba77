#pragma once
// The subset and X-wing techniques over plain candidate masks. The grid's
// own steps read a unit's masks from its cells, run these and write back
// what changed, in cell order; the generator's removal test runs them on a
// grid of bare masks. One rule, two callers: both must pick the same hit.
#include <array>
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

// The first X-wing that removes something, base lines in line order of
// AMasks (AMasks[line * n + index], n at most 16): by value, then first
// line, taking only the first second line that matches. False when none.
bool FindXWing(const uint16_t* AMasks, int n, TXWing& AHit);
// The same from the positions of the values in the base lines, looking only
// at the values of AValues (bit v for value v): the others are known to
// hold none.
bool FindXWing(const TXWingPositions& APositions, int n, TXWing& AHit, uint16_t AValues = 0xFFFF);
