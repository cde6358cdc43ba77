// Solving whatever the line reader accepts, as the new-puzzle loop rates a
// puzzle (branching, at most two solutions) under a small time budget.
#include <cstdint>
#include <ctime>
#include <vector>

#include "FuzzCheck.h"
#include "PuzzleLineInput.h"
#include "model/Exceptions.h"
#include "model/Table.h"
#include "solver/Rating.h"

namespace {

constexpr uint32_t kBudgetMs = 20;
// Time tests come between techniques, so a solve may overrun by the longest
// stretch between two of them: about 20 ms at worst in this instrumented build.
constexpr double kMarginMs = 100;

// Processor time of this thread: unlike the wall clock, it does not grow while
// the machine runs something else, so only the solver's own work can exceed
// the budget.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Every cell holds one value, and each row, column and square holds each
// value once; checked from the cells, not from the table's own tests.
bool IsCompleteAndValid(const TSU99Table& ATable) {
    const int n = ATable.ColCount();
    const int w = ATable.InsideTableWidth();
    const int h = n / w;
    std::vector<uint32_t> rows(n), cols(n), squares(n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const uint16_t mask = ATable.GetCell(x, y)->GetPossible();
            if (mask == 0 || (mask & (mask - 1)) != 0) return false;
            rows[y] |= mask;
            cols[x] |= mask;
            squares[(y / h) * (n / w) + x / w] |= mask;
        }
    const uint32_t all = (1u << n) - 1;
    for (int i = 0; i < n; ++i)
        if (rows[i] != all || cols[i] != all || squares[i] != all) return false;
    return true;
}

bool KeepsGivens(const TSU99Table& ASolution, const TSU99Table& APuzzle) {
    for (int x = 0; x < APuzzle.ColCount(); ++x)
        for (int y = 0; y < APuzzle.RowCount(); ++y) {
            const uint16_t given = APuzzle.GetCell(x, y)->GetPossible();
            if ((given & (given - 1)) == 0 && ASolution.GetCell(x, y)->GetPossible() != given) return false;
        }
    return true;
}

void CheckSolutions(const TSU99Table& ATable, const TSU99Table& APuzzle) {
    if (ATable.IsSolved(false)) {
        FUZZ_CHECK(IsCompleteAndValid(ATable));
        FUZZ_CHECK(KeepsGivens(ATable, APuzzle));
    }
    for (int i = 0; i < ATable.ChildCount(); ++i)
        CheckSolutions(*ATable.GetChild(i), APuzzle);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    TPuzzleLineInput input;
    TSU99Table puzzle;
    TPuzzleShape shape;
    if (!ReadPuzzleLineInput(AData, ASize, input, puzzle, shape)) return 0;

    TSU99Table rated;
    const double start = ThreadMilliseconds();
    try {
        RateCopy(puzzle, rated, true, 2, kBudgetMs);
    } catch (const Exception&) {
        // A contradiction found by logic alone: no solution to check.
    }
    FUZZ_CHECK(ThreadMilliseconds() - start <= kBudgetMs + kMarginMs);
    CheckSolutions(rated, puzzle);
    return 0;
}
