// Wherever the propagation on bare masks says it ends as the solver's cheap
// techniques do, the fill stores its grid instead of running them. Here the
// techniques run all the same, on the grids a fill walks through: a value
// placed at random, then the cheap techniques to rest, again and again.
#include <gtest/gtest.h>

#include <random>

#include "solver/CandidatePropagation.h"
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
    int accepted = 0, refused = 0, continued = 0, continuedRefused = 0;
    for (const TGeometry& g : geometries)
        for (int walk = 0; walk < g.Walks; ++walk) {
            std::mt19937 random(static_cast<unsigned>(1000 * g.N + 10 * g.W + walk));
            TSU99Table grid;
            grid.SetGeometry(g.N, g.W);
            TCandidatePropagation propagation(g.N, g.W);
            // As the fill does after a placement it accepted: the next one
            // starts from the propagation's own grid, not from a load.
            TCandidatePropagation held(g.N, g.W);
            bool holds = false;
            for (int cell; (cell = OpenCell(grid, random)) >= 0;) {
                std::vector<int> values;
                grid.GetCell(cell % g.N, cell / g.N)->GetPossibleValues(values);
                const int value = values[std::uniform_int_distribution<size_t>(0, values.size() - 1)(random)];
                grid.GetCell(cell % g.N, cell / g.N)->SetValue(value);
                SCOPED_TRACE(testing::Message() << g.N << "x" << g.N << " width " << g.W << " walk " << walk
                                                << ", grid " << grid.GetMaskString());

                propagation.Load(grid, false);
                propagation.Propagate();
                if (holds) {
                    held.Remove(cell, static_cast<uint16_t>(~ValueToBin(value)));
                    held.Propagate();
                    ASSERT_EQ(held.EndsAsTheTechniques(), propagation.EndsAsTheTechniques());
                    for (int k = 0; k < g.N * g.N && held.EndsAsTheTechniques(); ++k)
                        ASSERT_EQ(held.Mask(k), propagation.Mask(k)) << "cell " << k;
                    ++(held.EndsAsTheTechniques() ? continued : continuedRefused);
                }
                holds = propagation.EndsAsTheTechniques();
                if (holds) held = propagation;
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
    EXPECT_GT(continued, 10000);
    EXPECT_GT(continuedRefused, 50);
}

namespace {

// A cell whose candidates a fixture cuts down beyond its givens.
struct TCut {
    int X, Y;
    uint16_t Mask;
};

struct TFixture {
    const char* Name;
    int N, W;
    std::vector<const char*> Rows; // values as ValueText writes them, '.' for open
    std::vector<TCut> Cuts;
    bool Failed, EndsAsTheTechniques;
};

void Fill(TSU99Table& AGrid, const TFixture& AFixture) {
    AGrid.SetGeometry(AFixture.N, AFixture.W);
    for (int y = 0; y < AFixture.N; ++y)
        for (int x = 0; x < AFixture.N; ++x) {
            const char c = AFixture.Rows[y][x];
            if (c == '.') continue;
            AGrid.GetCell(x, y)->SetValue(c <= '9' ? c - '0' : c - 'A' + 1);
        }
    for (const TCut& cut : AFixture.Cuts)
        AGrid.GetCell(cut.X, cut.Y)->SetPossible(cut.Mask);
}

} // namespace

TEST(CandidatePropagation, FailsWhereTheGridCannotBeFilled) {
    // Value 9 nowhere in the top row; the other cells as a new grid has them.
    std::vector<TCut> withoutNine;
    for (int x = 0; x < 9; ++x)
        withoutNine.push_back({x, 0, 0x00FF});
    // 1 and 2 nowhere in the top row but in its first cell: nothing else
    // in the grid gives the propagation a contradiction to stop at.
    std::vector<TCut> oneCellForTwo;
    for (int x = 1; x < 9; ++x)
        oneCellForTwo.push_back({x, 0, 0x01FC});
    const TFixture fixtures[] = {
        {"a value given twice in a row", 4, 2, {"1..1", "....", "....", "...."}, {}, true, false},
        {"a value given twice in a square", 16, 4,
         {"A...............", ".A..............", "................", "................",
          "................", "................", "................", "................",
          "................", "................", "................", "................",
          "................", "................", "................", "................"},
         {}, true, false},
        {"a cell the givens leave empty", 4, 2, {"123.", "...4", "....", "...."}, {}, true, false},
        {"the top row's only place for 1 and 2", 4, 2, {"....", "..12", ".1..", ".2.."}, {}, true, false},
        {"the top row's only place for 1 and 2, in a 9 x 9 grid", 9, 3,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         oneCellForTwo, true, false},
        {"a row without a place for 9", 9, 3,
         {".........", ".........", ".........", ".........", ".........", ".........", ".........",
          ".........", "........."},
         withoutNine, false, false},
        {"a 6 x 6 puzzle", 6, 3, {"1.....", "..4..2", ".3..6.", "4.....", "....1.", ".6.5.."}, {}, false, true},
        {"a 9 x 9 puzzle", 9, 3,
         {"53..7....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1", "7...2...6", ".6....28.",
          "...419..5", "....8..79"},
         {}, false, true},
    };
    for (const TFixture& f : fixtures) {
        SCOPED_TRACE(f.Name);
        TSU99Table grid;
        Fill(grid, f);
        TCandidatePropagation propagation(f.N, f.W);
        propagation.Load(grid, false);
        propagation.Propagate();
        EXPECT_EQ(propagation.Failed(), f.Failed);
        EXPECT_EQ(propagation.EndsAsTheTechniques(), f.EndsAsTheTechniques);
        if (!f.EndsAsTheTechniques) continue;
        ASSERT_NO_THROW(RunTechniques(grid));
        for (int y = 0; y < f.N; ++y)
            for (int x = 0; x < f.N; ++x)
                EXPECT_EQ(propagation.Mask(y * f.N + x), grid.GetCell(x, y)->GetPossible())
                    << "cell (" << x << ", " << y << ")";
    }
}
