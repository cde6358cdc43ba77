#pragma once
// What the passes of a solve know about each unit (rows, then columns, then
// squares in FSquares order, UnitsPerKind slots per kind), kept up to date from the
// changes each log entry records. It lets a pass skip units that provably
// hold nothing for a technique. Only the driver's own steps use it; the
// public techniques always scan every unit.
#include <array>
#include <cstdint>

#include "UnitOrder.h"
#include "model/Table.h"

// The marks of pointing and claiming: row lines, one bit per band of
// squares, and column lines, one bit per stack.
enum TLineMarks : int { BandMarks = 0, StackMarks = 1 };

struct TUnitMarks {
    using TKinds = std::array<uint16_t, UnitKindCount>;
    // Per kind, one bit per unit: look again (cleared when the unit held
    // nothing for that technique, set when one of its cells changes).
    TKinds HiddenSingle{}, NakedSubset{}, HiddenSubset{};
    TKinds Eliminate{}; // units where a solved value is still held by another cell
    // Pointing and claiming, by TLineMarks: look again.
    std::array<uint16_t, 2> Pointing{}, Claiming{};
    std::array<uint8_t, 16> BandOfRow{}, StackOfCol{};
    // X-wings, one bit per value: look again (cleared when the search found
    // nothing, set when a cell loses the value).
    uint16_t XWingValues = 0;
    // How many cells hold each value, in binary: bit v of plane p is bit p
    // of the count for value v, so that one change counts all its values
    // at once.
    static constexpr size_t Units = UnitKindCount * UnitsPerKind;
    std::array<std::array<uint16_t, 5>, Units> Holders{};
    std::array<uint16_t, Units> Held{};                 // values held by a cell
    std::array<uint16_t, Units> Shared{};               // values held by two cells or more
    std::array<uint16_t, Units> Solved{};               // values of solved cells
    std::array<std::array<uint8_t, 16>, 16> SquareOf{}; // FSquares index of cell [x][y]
    bool Repeated = false;                              // some unit has a value solved twice
    // Log entries already taken into account; 0 until the marks are worked out.
    int SyncedStates = 0;
};

// AMarks worked out afresh from ATable's cells, as of its last log entry.
void ResetUnitMarks(const TSU99Table& ATable, TUnitMarks& AMarks);
// AMarks for ATable taken from AFromMarks, the marks of table AFrom, when
// ATable's log starts with the entries those marks have taken into account
// (a branch child of a table whose logic is over); false, AMarks untouched,
// otherwise. SyncUnitMarks then brings them up to date.
bool InheritUnitMarks(const TSU99Table& ATable, const TSU99Table& AFrom, const TUnitMarks& AFromMarks,
                      TUnitMarks& AMarks);
// AMarks brought up to date with the log entries added since.
void SyncUnitMarks(const TSU99Table& ATable, TUnitMarks& AMarks);
