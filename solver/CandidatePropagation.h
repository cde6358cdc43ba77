#pragma once
// The cheap techniques of the solver (eliminating solved values, hidden
// singles, pointing, claiming) run as a propagation on bare masks.
//
// Each of them only takes candidates away, and on a grid where every unit
// still holds every value none is ever kept from acting by another having
// acted first. Run in any order there, they therefore stop at the same grid
// as the solver's own passes: the largest grid that none of them changes.
// The generator uses that where it needs only the grid they stop at and not
// the solver's step log: in the fill, and in the removal test; so does a
// search that reads of its branch children only how they end (MaskLogic.h).
//
// The same holds for where the propagation ends up when it does not start
// from a load: after a value placed in the grid it ended at (Remove, then
// Propagate), as the fill does. What it remembers of that grid (units with
// no hidden single, lines pointing and claiming need not look at again,
// each unit's solved values) stays true of it, and the order it then works
// in does not matter. Whether it ends as the techniques do does not depend
// on order either: when one order ends at a grid where every unit holds
// every value, any other stays above that grid all along, so it cannot
// fail, and ends there too.
//
// Two differences between the solver's techniques and this propagation
// leave the end grids equal only under that condition:
// - the solver's pointing reads only unsolved cells, where the propagation
//   reads every cell; they agree once the eliminations have settled (a
//   solved value has then left the rest of its square), and the
//   propagation looks at squares and lines only then;
// - the solver's hidden single skips a cell that is the only place for two
//   values of a unit, where the propagation fails: the unit cannot be
//   filled. The solver goes on from there, to another end, which is why a
//   failed propagation says nothing about where the techniques end.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/Table.h"
#include "solver/GridPeers.h"

class TCandidatePropagation {
public:
    using TUnit = std::array<uint8_t, 16>;

    // For grids of AColCount columns and squares AInsideTableWidth wide.
    TCandidatePropagation(int AColCount, int AInsideTableWidth);

    // Takes AGrid's masks; with AOpenUnsolved every cell without a value
    // gets all candidates, as a new solve gives it.
    void Load(const TSU99Table& AGrid, bool AOpenUnsolved);
    // Load without opening cells, for a grid the solver's techniques rested
    // at but for cell ACell, just set to one value from mask AWas: every
    // other solved value has left its units, no unit has a hidden single,
    // pointing and claiming find nothing. Only ACell's value is still to
    // leave its units, and only its units and the values it lost count as
    // changed (TakeChangedUnits, TakeChangedValues).
    void LoadAfterChange(const TSU99Table& AGrid, int ACell, uint16_t AWas);
    // The same for a puzzle given as masks (cell y * n + x): a given's one
    // value, 0 for an open cell, which gets all candidates. ASolved is what
    // SolvedInUnits made of AGivens, and it found no value given twice.
    using TUnitValues = std::array<uint16_t, 48>;
    void LoadGivens(const uint16_t* AGivens, const TUnitValues& ASolved);
    // The four techniques until none of them changes anything, or a cell
    // loses its last candidate (Failed).
    void Propagate();
    // Propagate, but stopping as soon as ACell is down to one value (true);
    // false when it ended (or failed) with ACell still open. Stopped early,
    // the grid is short of the end Propagate reaches.
    bool PropagateUntilSolved(int ACell);
    // Writes the masks into AGrid's cells.
    void Store(TSU99Table& AGrid) const;

    bool Failed() const { return FFailed; }
    // Whether the grid Propagate ended at is the one the solver's cheap
    // techniques end at, reached without emptying a cell on the way: no
    // cell emptied and every unit still holds every value (see above). Only
    // then may Store stand in for the techniques.
    bool EndsAsTheTechniques() const { return !FFailed && EveryUnitHoldsEveryValue(); }
    int OpenCells() const { return FOpen; }

    int ColCount() const { return FN; }
    int InsideTableWidth() const { return FWidth; }
    // Cells are y * n + x.
    uint16_t Mask(int ACell) const { return FMasks[ACell]; }
    // Drops ABits from a cell; true when it changed. A cell left with one
    // value is eliminated from its units by the next Propagate.
    bool Remove(int ACell, uint16_t ABits);
    // Squares (in the grid's square order), rows, columns, each with its
    // cells in the grid's own order for that unit.
    const std::vector<TUnit>& Units() const { return FLayout->Units; }
    // The indices (into Units) of a cell's row, column and square.
    const std::array<uint8_t, 3>& UnitsOf(int ACell) const { return FLayout->UnitsOfCell[ACell]; }
    // The values solved in each unit, from masks in cell order; false when
    // some unit has a value solved twice.
    bool SolvedInUnits(const uint16_t* AMasks, TUnitValues& ASolved) const;
    // Bit u set for every unit u that lost a candidate since the last call
    // (every unit after a load).
    uint64_t TakeChangedUnits();
    // The values that left a cell since the last call (all after a load).
    uint16_t TakeChangedValues() { return std::exchange(FChangedValues, 0); }

private:
    bool EveryUnitHoldsEveryValue() const;
    // Load's common part: the solved values ASolved of each unit leave it.
    void EliminateLoadedValues(const TUnitValues& ASolved);
    void EliminateQueued();
    bool PlaceHiddenSingles();
    template <bool ARows> bool PointAndClaim();

    // Where the units of a geometry's cells are: made once per geometry for
    // the whole program (OncePerGeometry), as the fill and the removal test
    // make a propagation for every attempt.
    struct TLayout {
        TLayout(int AColCount, int AInsideTableWidth);
        std::vector<TUnit> Units;
        // Row, column and square unit of every cell, as indices and as bits.
        std::vector<std::array<uint8_t, 3>> UnitsOfCell;
        std::vector<uint64_t> UnitBitsOfCell;
    };

    int FN;
    int FWidth;
    int FHeight;
    uint16_t FAll;
    const TLayout* FLayout;
    const TGridPeers* FPeers;
    std::array<uint16_t, 256> FMasks{};
    std::array<uint8_t, 256> FQueue{};
    int FQueued = 0;
    int FOpen = 0;
    bool FFailed = false;
    // The values of each unit's solved cells, but for those still queued.
    TUnitValues FSolvedIn{};
    // Units whose hidden singles were all placed, until one of their cells changes.
    uint64_t FNoHiddenSingle = 0;
    uint64_t FChangedUnits = 0;
    uint16_t FChangedValues = 0;
    // Rows and columns changed since pointing and claiming last looked at
    // their band of squares.
    uint64_t FLinesToLookAt = 0;
};
