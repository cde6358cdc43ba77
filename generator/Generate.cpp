#include <chrono>
#include <memory>
#include <thread>

#include "generator/Generator.h"
#include "generator/LogicCheck.h"
#include "model/Sudoku.h"

namespace {

void Pause(bool AYieldProcessor, int AMilliseconds) {
    if (AYieldProcessor) std::this_thread::sleep_for(std::chrono::milliseconds(AMilliseconds));
}

// The working state of one Generate call and its removal test. The puzzle
// being thinned out lives in the test as bare masks; the grid takes a
// removal only once its checks have all held.
class TRemoval {
public:
    TRemoval(TSU99Table& AGrid, bool AYieldProcessor)
        : FGrid(AGrid), FN(AGrid.ColCount()), FYieldProcessor(AYieldProcessor),
          FTried(static_cast<size_t>(FN * FN), false), FCheck(AGrid) {}

    bool Tried(int X, int Y) const { return FTried[static_cast<size_t>(X * FN + Y)]; }

    // Empties (X, Y) and, while every check holds, its partners under
    // ASymmetries; true when the puzzle still solves by logic, and the grid
    // then has them emptied. Otherwise the grid keeps them all.
    bool TryRemove(int X, int Y, TSymmetries ASymmetries) {
        FEmptied.clear();
        const bool result = TryClearCell(X, Y, ASymmetries);
        for (const TPoint& point : FEmptied)
            if (result)
                FGrid.GetCell(point.X, point.Y)->Clear();
            else
                FCheck.GiveBack(Cell(point.X, point.Y));
        return result;
    }

private:
    int Cell(int X, int Y) const { return Y * FN + X; }

    bool TryClearCell(int X, int Y, TSymmetries ASymmetries) {
        Pause(FYieldProcessor, 10);
        MarkTried(X, Y);
        if (FCheck.Given(Cell(X, Y)) == 0) return true;
        FEmptied.push_back({X, Y});
        const uint32_t start = TickCountMs();
        bool result = FCheck.SolvesWithout(Cell(X, Y), start, 5 * FLongestCheckTime);
        if (result) {
            const uint32_t elapsed = TickCountMs() - start;
            if (elapsed > FLongestCheckTime) FLongestCheckTime = elapsed;
        }
        for (int kind = 1; kind <= 5; ++kind) {
            if (!ASymmetries.Contains(kind)) continue;
            ASymmetries.Exclude(kind);
            TPoint partner{X, Y};
            FGrid.GetSymmetricPoint(X, Y, static_cast<uint8_t>(kind), partner);
            if (result) result = TryClearCell(partner.X, partner.Y, ASymmetries);
            MarkTried(partner.X, partner.Y);
        }
        return result;
    }

    void MarkTried(int X, int Y) { FTried[static_cast<size_t>(X * FN + Y)] = true; }

    TSU99Table& FGrid;
    int FN;
    bool FYieldProcessor;
    std::vector<bool> FTried;
    // The removal test, against the filled grid as the known solution; it
    // holds the puzzle of the current attempt.
    TLogicCheck FCheck;
    // The cells the current attempt emptied so far.
    std::vector<TPoint> FEmptied;
    // Each check may take five times the longest successful one so far.
    uint32_t FLongestCheckTime = 100;
};

// Empties the grid's log on every way out of Generate.
struct TClearLogOnExit {
    TSU99Table& Table;
    ~TClearLogOnExit() { Table.ClearSolveStates(); }
};

} // namespace

template <typename TRandom>
void TSU99Table::Generate(TSymmetries ASymmetries, bool AYieldProcessor, TRandom& ARandom) {
    TClearLogOnExit clearLog{*this};
    // The fill's pauses follow the caller's wish too: the desktop program asks
    // for them, a batch run does not.
    FillRandomSolution(AYieldProcessor, ARandom);
    if (!IsSolved(false)) FillRandomSolution(AYieldProcessor, ARandom);
    // The fill's log is dropped at the end anyway; dropping it now spares
    // copying it into every work grid.
    ClearSolveStates();

    TRemoval removal(*this, AYieldProcessor);
    const int n = ColCount();
    std::vector<int> order(static_cast<size_t>(n * n));
    for (int k = 0; k < n * n; ++k)
        order[k] = k;
    while (!order.empty()) {
        const int position = ARandom.Uniform(0, static_cast<int>(order.size()) - 1);
        const int k = order[position];
        order.erase(order.begin() + position);
        const int x = k % n;
        const int y = k / n;
        if (removal.Tried(x, y)) continue;
        Pause(AYieldProcessor, 10);
        if (GetCell(x, y)->GetBinValue() == 0) continue;
        removal.TryRemove(x, y, ASymmetries);
    }
}

template void TSU99Table::Generate(TSymmetries ASymmetries, bool AYieldProcessor, TRandomSource& ARandom);
