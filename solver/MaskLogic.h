#pragma once
// The solver's logic without its log, on a grid of bare masks: the cheap
// techniques run as a propagation (CandidatePropagation.h), and where they
// rest, the solver's next order-dependent step (a naked subset, then a
// hidden subset, then an X-wing on rows, then on columns) is taken exactly
// where the solver takes it, with the solver's own rule
// (MaskTechniques.h). While every unit holds every value, each grid at
// which the solver takes such a step is reached here too, and so is the
// grid it rests at in the end.
#include <cstdint>

#include "solver/CandidatePropagation.h"

class TMaskLogic {
public:
    // For grids of AColCount columns and squares AInsideTableWidth wide.
    TMaskLogic(int AColCount, int AInsideTableWidth) : FGrid(AColCount, AInsideTableWidth) {}

    // The grid, to load, propagate and read.
    TCandidatePropagation& Grid() { return FGrid; }
    const TCandidatePropagation& Grid() const { return FGrid; }
    // Forgets what the steps knew of the units: after every load.
    void Restart();
    // After LoadAfterChange instead: the steps found nothing at the grid
    // it changed, so only the changed units can hold something now.
    void RestartAfterChange();
    // The solver's next order-dependent step, taken on the grid the
    // propagation rests at; false when the solver has none there (stuck).
    bool TakeNextStep();

private:
    bool NakedSubsetStep();
    bool HiddenSubsetStep();
    bool XWingStep();
    // AApply(unit, its masks) on each unit not marked in ANothingIn, in
    // unit order, until it acts (true); those where it does not are marked.
    template <typename TApply> bool FirstUnitActing(uint64_t& ANothingIn, TApply AApply);
    // The masks of AUnit's cells, in the unit's order.
    void UnitMasks(const TCandidatePropagation::TUnit& AUnit, uint16_t* AMasks) const;
    // Forgets what the steps found nothing in where cells have changed.
    void NoteChanges();

    TCandidatePropagation FGrid;
    // Units known to hold no naked (hidden) subset as they are now.
    uint64_t FNoNakedSubset = 0;
    uint64_t FNoHiddenSubset = 0;
    // The values an X-wing may have come to since the last search found
    // none: those that left a cell since. An X-wing depends on where its
    // value lies and nowhere else.
    uint16_t FXWingValues = 0;
};
