#include "SolveDriver.h"

void TSU99Table::Solve(bool ABranch, int AMaxSolutions, uint8_t AOption, int AStartCol,
                       const TSU99Table* AReference) {
    SolveWith(*this, TTableSolveSteps{}, ABranch, AMaxSolutions, AOption, AStartCol, AReference);
}

namespace {

int CandidateCount(const TSU99Table& ATable) {
    int count = 0;
    for (const TSU9Col* col : ATable.FCols)
        for (const TSUCell* cell : col->FCells)
            count += BitCount(cell->GetPossible());
    return count;
}

int CandidateCount(const TCandidatePropagation& AGrid) {
    int count = 0;
    for (int cell = 0; cell < AGrid.ColCount() * AGrid.ColCount(); ++cell)
        count += BitCount(AGrid.Mask(cell));
    return count;
}

// The most the log entries of a branch child's logged solve could take when
// that solve takes ARemoved candidates away. Each entry of a technique
// takes one at least, and each of its changed cells lost one: a child's
// cells store their values only (Assign), so no entry just drops bits
// above them. The branch start, solve start and end come on top, and the
// branch start may carry every cell. An entry shows at most n cells for
// each candidate it takes (claiming: the acting line's cells in the other
// squares, for each line it cut; every other technique shows fewer).
int64_t OwnLogBytesBound(const TSU99Table& AChild, int ARemoved) {
    const int n = AChild.ColCount();
    return static_cast<int64_t>(
        TSolveLog::OwnChunkBytesBound(ARemoved + 3, ARemoved + n * n + 1, n * ARemoved, n));
}

} // namespace

std::optional<TTableSolveSteps::TMaskedEnd> TTableSolveSteps::SolveOnMasks(TSU99Table& AChild, int AX,
                                                                           int AY) const {
    if (!FOnMasks) return std::nullopt;
    // A logged solve started past the time budget ends at its first time test.
    FClockStale = true;
    if (TimeIsUp(AChild)) return std::nullopt;
    if (!FMaskLogic || FMaskLogic->Grid().ColCount() != AChild.ColCount() ||
        FMaskLogic->Grid().InsideTableWidth() != AChild.InsideTableWidth())
        FMaskLogic = std::make_unique<TMaskLogic>(AChild.ColCount(), AChild.InsideTableWidth());
    TMaskLogic& logic = *FMaskLogic;
    TCandidatePropagation& grid = logic.Grid();
    // The parent rested where no step finds anything, so the units the set
    // cell left alone hold nothing for them.
    grid.LoadAfterChange(AChild, AY * AChild.ColCount() + AX,
                         AChild.Parent()->GetCell(AX, AY)->GetPossible());
    logic.RestartAfterChange();
    for (;;) {
        grid.Propagate();
        if (grid.Failed()) return std::nullopt;
        if (grid.OpenCells() == 0) break;
        FClockStale = true;
        if (TimeIsUp(AChild)) return std::nullopt;
        if (!logic.TakeNextStep()) break;
    }
    if (!grid.EndsAsTheTechniques()) return std::nullopt;
    const int64_t ownLogBound = OwnLogBytesBound(AChild, CandidateCount(AChild) - CandidateCount(grid));
    grid.Store(AChild);
    return TMaskedEnd{grid.OpenCells() == 0, ownLogBound};
}
