#include "PrintedPuzzle.h"

#include "PrintRequest.h"
#include "model/Exceptions.h"
#include "model/PuzzleNumber.h"
#include "solver/Rating.h"

TPrintedPuzzle SolveForPrint(int AColCount, int AInsideTableWidth, const std::string& AMasks,
                             uint32_t ATimeLimit) {
    TPrintedPuzzle printed;
    printed.Puzzle = PuzzleFromMasks(AColCount, AInsideTableWidth, AMasks);
    // Only the givens are printed: a cell with several candidates is empty.
    for (int x = 0; x < AColCount; ++x)
        for (int y = 0; y < AColCount; ++y)
            if (printed.Puzzle->GetCell(x, y)->GetBinValue() == 0) printed.Puzzle->GetCell(x, y)->Clear();
    // The number a bank gives these givens, whether or not they came from one.
    printed.Number = PuzzleNumber(*printed.Puzzle);

    TSU99Table rated;
    try {
        RateCopy(*printed.Puzzle, rated, true, 2, ATimeLimit);
    } catch (const EPossibleBinMaskError&) {
        printed.Count = TSolutionCount::None;
        return printed;
    }
    // Solve returns quietly when the budget runs out (at once for a budget
    // of 0), leaving fewer solutions than exist; only a search that ended in
    // time proves a count.
    const int found = rated.CountSolutions();
    const bool timedOut = TimeBudgetSpent(rated);
    if (found >= 2)
        printed.Count = TSolutionCount::Several;
    else if (timedOut)
        printed.Count = TSolutionCount::Unknown;
    else if (found == 0)
        printed.Count = TSolutionCount::None;
    else {
        printed.Count = TSolutionCount::One;
        printed.Solution = std::make_unique<TSU99Table>();
        printed.Solution->Assign(FirstSolved(rated));
        printed.Solution->ClearSolveStates();
    }
    return printed;
}
