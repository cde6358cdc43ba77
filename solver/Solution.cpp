/*
 * Checks a grid being filled in against a solved grid of the same size, cell by cell in row order.
 */
#include "Solution.h"

namespace {

bool SameGeometry(const TSU99Table& A, const TSU99Table& B) {
    return A.ColCount() == B.ColCount() && A.InsideTableWidth() == B.InsideTableWidth();
}

} // namespace

std::optional<TPoint> FirstWrongCell(const TSU99Table& AGrid, const TSU99Table& ASolution) {
    if (!SameGeometry(AGrid, ASolution)) return std::nullopt;
    for (int y = 0; y < AGrid.RowCount(); ++y)
        for (int x = 0; x < AGrid.ColCount(); ++x)
            if ((AGrid.GetCell(x, y)->GetPossible() & ASolution.GetCell(x, y)->GetBinValue()) == 0)
                return TPoint{x, y};
    return std::nullopt;
}

bool MatchesSolution(const TSU99Table& AGrid, const TSU99Table& ASolution) {
    // FirstWrongCell alone accepts cells that still hold several candidates, so both grids must
    // also count no empty cell.
    return SameGeometry(AGrid, ASolution) && AGrid.EmptyCellCount() == 0 && ASolution.EmptyCellCount() == 0 &&
           !FirstWrongCell(AGrid, ASolution);
}
