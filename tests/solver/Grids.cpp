/*
 * Builds solver test fixtures on a TSU99Table: value masks, grids read from one character per
 * cell, candidate masks stored straight into cells, the codes of the solve log, and random
 * puzzles. RandomSolution makes a complete grid as [y][x] values, and SetRandomGivens turns that
 * grid into a puzzle, so the two are called in that order.
 */
#include "Grids.h"

#include <algorithm>
#include <numeric>

uint16_t Bits(std::initializer_list<int> AValues) {
    uint16_t mask = 0;
    for (const int v : AValues)
        mask |= ValueToBin(v);
    return mask;
}

void SetGrid(TSU99Table& ATable, int AColCount, int AWidth, const std::string& ARows) {
    ATable.SetGeometry(AColCount, AWidth);
    for (int y = 0; y < AColCount; ++y)
        for (int x = 0; x < AColCount; ++x)
            ATable.GetCell(x, y)->SetText(ARows.substr(static_cast<size_t>(y * AColCount + x), 1));
}

void SetMasks(TSU99Table& ATable, std::initializer_list<TCellMask> AMasks) {
    for (const TCellMask& cell : AMasks)
        ATable.GetCell(cell.X, cell.Y)->SetPossible(cell.Mask);
}

void Normalise(TSU99Table& ATable) {
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y) {
            TSUCell* cell = ATable.GetCell(x, y);
            // Each cell's own mask is written back, so any trimming on store is SetPossible's.
            cell->SetPossible(cell->GetPossible());
        }
}

std::vector<TStepCode> Codes(const TSU99Table& ATable) {
    std::vector<TStepCode> codes;
    for (int i = 0; i < ATable.SolveStateCount(); ++i)
        codes.push_back(ATable.GetSolveState(i).Code);
    return codes;
}

std::vector<std::vector<int>> RandomSolution(int AColCount, int AWidth, std::mt19937& ARandom) {
    // A pattern grid with its values, bands, stacks, rows inside bands and
    // columns inside stacks shuffled: every such shuffle keeps it valid.
    const int n = AColCount, w = AWidth, h = n / w;
    // Returns a random permutation of 0..ACount-1.
    const auto shuffled = [&](int ACount) {
        std::vector<int> order(static_cast<size_t>(ACount));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), ARandom);
        return order;
    };
    const std::vector<int> values = shuffled(n);
    std::vector<int> rows, cols;
    // w bands of h rows each, and h stacks of w columns each, so a box is w columns wide and h
    // rows tall.
    for (const int band : shuffled(w))
        for (const int r : shuffled(h))
            rows.push_back(band * h + r);
    for (const int stack : shuffled(h))
        for (const int c : shuffled(w))
            cols.push_back(stack * w + c);
    std::vector<std::vector<int>> grid(static_cast<size_t>(n), std::vector<int>(static_cast<size_t>(n)));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int py = rows[y], px = cols[x];
            // Each pattern row is the first one shifted. For n=4, w=h=2 the rows are 0123, 2301,
            // 1230, 3012, so every row, column and 2 x 2 box holds each value once; values then
            // relabels them and +1 makes them 1..n.
            grid[y][x] = values[((py % h) * w + py / h + px) % n] + 1;
        }
    return grid;
}

void SetRandomGivens(TSU99Table& APuzzle, const std::vector<std::vector<int>>& ASolution, int AWidth,
                     double AKeep, bool AWrongGiven, std::mt19937& ARandom) {
    const int n = static_cast<int>(ASolution.size());
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    APuzzle.SetGeometry(n, AWidth);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (chance(ARandom) < AKeep) APuzzle.GetCell(x, y)->SetValue(ASolution[y][x]);
    if (AWrongGiven) {
        const int x = static_cast<int>(ARandom() % n), y = static_cast<int>(ARandom() % n);
        // Maps v to v+1 and n to 1, so for n of 2 or more the value always differs from the
        // solution: with n=9, 9 becomes 1.
        APuzzle.GetCell(x, y)->SetValue(ASolution[y][x] % n + 1);
    }
}
