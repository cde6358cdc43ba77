// Wherever the propagation on bare masks says it ends as the solver's cheap
// techniques do, the fill stores its grid instead of running them. Here the
// techniques run all the same, on the grids a fill walks through: a value
// placed at random, then the cheap techniques to rest, again and again.
#include <gtest/gtest.h>

#include <random>

#include "generator/CandidatePropagation.h"
#include "model/Sudoku.h"

namespace {

struct TGeometry {
    int N, W, Walks;
};

// The cheap techniques in the fill's order until a whole pass changes nothing.
void RunTechniques(TSU99Table& AGrid) {
    while (!(AGrid.EliminateInRows() && AGrid.EliminateInCols() && AGrid.EliminateInSquares() &&
             AGrid.SolveHiddenSingles() && AGrid.SolvePointing(true) && AGrid.SolvePointing(false) &&
             AGrid.SolveClaiming(true) && AGrid.SolveClaiming(false))) {
    }
}

// A cell without a value, drawn at random, or -1 when every cell has one.
int OpenCell(const TSU99Table& AGrid, std::mt19937& ARandom) {
    const int n = AGrid.ColCount();
    std::vector<int> open;
    for (int k = 0; k < n * n; ++k)
        if (AGrid.GetCell(k % n, k / n)->GetBinValue() == 0) open.push_back(k);
    if (open.empty()) return -1;
    return open[std::uniform_int_distribution<size_t>(0, open.size() - 1)(ARandom)];
}

} // namespace

TEST(CandidatePropagation, EndsAsTheTechniquesWhereverItSaysSo) {
    const TGeometry geometries[] = {{4, 2, 150}, {6, 2, 100}, {6, 3, 100}, {8, 2, 50},  {8, 4, 50},
                                    {9, 3, 120}, {9, 9, 30},  {10, 5, 20}, {12, 3, 15}, {12, 4, 15},
                                    {15, 5, 6},  {16, 4, 6},  {16, 2, 4}};
    int accepted = 0, refused = 0;
    for (const TGeometry& g : geometries)
        for (int walk = 0; walk < g.Walks; ++walk) {
            std::mt19937 random(static_cast<unsigned>(1000 * g.N + 10 * g.W + walk));
            TSU99Table grid;
            grid.SetGeometry(g.N, g.W);
            TCandidatePropagation propagation(g.N, g.W);
            for (int cell; (cell = OpenCell(grid, random)) >= 0;) {
                std::vector<int> values;
                grid.GetCell(cell % g.N, cell / g.N)->GetPossibleValues(values);
                const int value = values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(random)];
                grid.GetCell(cell % g.N, cell / g.N)->SetValue(value);
                SCOPED_TRACE(testing::Message() << g.N << "x" << g.N << " width " << g.W << " walk " << walk
                                                << ", grid " << grid.GetMaskString());

                propagation.Load(grid, false);
                propagation.Propagate();
                TSU99Table techniques;
                techniques.Assign(&grid);
                if (!propagation.EndsAsTheTechniques()) {
                    ++refused;
                    try {
                        RunTechniques(grid);
                    } catch (const EPossibleBinMaskError&) {
                        break; // a contradiction ends the walk, as it ends a fill's attempt
                    }
                    continue;
                }
                ++accepted;
                ASSERT_NO_THROW(RunTechniques(techniques));
                for (int y = 0; y < g.N; ++y)
                    for (int x = 0; x < g.N; ++x)
                        ASSERT_EQ(propagation.Mask(y * g.N + x), techniques.GetCell(x, y)->GetPossible())
                            << "cell (" << x << ", " << y << ")";
                propagation.Store(grid);
            }
        }
    // Both answers must come up, or the comparison shows nothing.
    EXPECT_GT(accepted, 10000);
    EXPECT_GT(refused, 100);
}
