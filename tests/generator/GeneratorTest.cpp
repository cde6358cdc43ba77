/*
 * Tests the random source and the puzzle generator on grids of side n whose squares are w cells
 * wide. Equal seeds must give equal draws and equal puzzles, and a random fill must complete every
 * reachable geometry. Generated puzzles must keep their symmetry, leave each empty cell fully
 * open, be finished by logic alone and have exactly one solution when branching.
 */
#include <gtest/gtest.h>

#include "generator/Generator.h"
#include "model/Sudoku.h"

namespace {

struct Geometry {
    int n, w;
};

// Every geometry the new-puzzle dialog can reach.
const Geometry kReachable[] = {{4, 2},  {6, 2},  {6, 3},  {8, 2},  {8, 4},  {9, 3},  {10, 2},
                               {10, 5}, {12, 2}, {12, 3}, {12, 4}, {12, 6}, {14, 2}, {14, 7},
                               {15, 3}, {15, 5}, {16, 2}, {16, 4}, {16, 8}};

// Joins the cell texts row by row, y outermost, so two grids compare as single strings.
std::string Values(const TSU99Table& table) {
    std::string text;
    for (int y = 0; y < table.RowCount(); ++y)
        for (int x = 0; x < table.ColCount(); ++x)
            text += table.GetCell(x, y)->GetText();
    return text;
}

} // namespace

TEST(RandomSource, SameSeedSameSequenceAcrossReseeds) {
    TRandomSource a(42), b(42), c(43);
    std::vector<int> da, db, dc;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            da.push_back(a.Uniform(0, 1000));
            db.push_back(b.Uniform(0, 1000));
            dc.push_back(c.Uniform(0, 1000));
        }
        // Reseeding between rounds must keep a and b in step, so all 60 draws match, while c,
        // started from 43, must differ.
        a.Reseed();
        b.Reseed();
        c.Reseed();
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
}

TEST(FillRandomSolution, SeedCellsRarelyEndWithTheLargestValue) {
    // Seeds are drawn from 1..n-1. Only a seed emptied by a failed choice and
    // filled again can end with n, so n is rare on the seed cells, while the
    // other cells hold it about once in n.
    for (Geometry g : {Geometry{4, 2}, Geometry{6, 2}, Geometry{9, 3}}) {
        const int h = g.n / g.w;
        int seedCellsWithN = 0, otherCellsWithN = 0;
        const int fills = 200;
        for (uint64_t seed = 1; seed <= fills; ++seed) {
            TSU99Table table;
            table.SetGeometry(g.n, g.w);
            TRandomSource random(seed);
            table.FillRandomSolution(false, random);
            ASSERT_TRUE(table.IsSolved(false));
            for (int x = 0; x < g.n; ++x)
                for (int y = 0; y < g.n; ++y) {
                    // One seed cell per column, n in all. For 9 x 3, h is 3, so x = 4 gives y = 3
                    // * (4 % 3) + 4 / 3 = 4, and x = 1 gives y = 3.
                    const bool seedCell = y == h * (x % g.w) + x / g.w;
                    if (table.GetCell(x, y)->GetValue() == g.n)
                        ++(seedCell ? seedCellsWithN : otherCellsWithN);
                }
        }
        // Each fill has n seed cells and n(n-1) others. The others must hold n at more than half
        // the 1/n an even spread would give.
        const double seedRate = double(seedCellsWithN) / (fills * g.n);
        const double otherRate = double(otherCellsWithN) / (fills * g.n * (g.n - 1));
        EXPECT_LT(seedRate, 0.05) << g.n;
        EXPECT_GT(otherRate, 0.5 / g.n) << g.n;
    }
}

TEST(FillRandomSolution, FillsEveryReachableGeometry) {
    for (Geometry g : kReachable) {
        TSU99Table table;
        table.SetGeometry(g.n, g.w);
        // A child is made before filling, so the test also shows that the fill leaves the table
        // with none.
        TSU99Table::CreateChild(table);
        TRandomSource random(7);
        table.FillRandomSolution(false, random);
        EXPECT_TRUE(table.IsSolved(false)) << g.n << "/" << g.w;
        EXPECT_EQ(table.EmptyCellCount(), 0);
        EXPECT_EQ(table.ChildCount(), 0);
    }
}

TEST(Generate, PuzzlesAreSymmetricUniqueAndSolvedByLogic) {
    for (Geometry g : kReachable) {
        SCOPED_TRACE(std::to_string(g.n) + "/" + std::to_string(g.w));
        TSU99Table puzzle;
        puzzle.SetGeometry(g.n, g.w);
        TRandomSource random(2026);
        puzzle.Generate(TSymmetries{5}, false, random);
        const int n = g.n;
        EXPECT_EQ(puzzle.SolveStateCount(), 0);
        EXPECT_EQ(puzzle.ChildCount(), 0);
        EXPECT_GT(puzzle.EmptyCellCount(), 0);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                const TSUCell* cell = puzzle.GetCell(x, y);
                // Each cell is paired with its half-turn partner. An empty cell needs an empty
                // partner and must keep all n candidate bits, (1 << n) - 1, which is 0x1FF for 9.
                const TSUCell* partner = puzzle.GetCell(n - 1 - x, n - 1 - y);
                ASSERT_EQ(cell->GetBinValue() == 0, partner->GetBinValue() == 0) << x << "," << y;
                if (cell->GetBinValue() == 0) {
                    ASSERT_EQ(cell->GetPossible(), (1 << n) - 1);
                }
            }

        TSU99Table logic;
        logic.Assign(&puzzle);
        // Each solve gets 10000 counted from now. This one runs with the first argument false and
        // must still finish the grid, and every given must match it.
        logic.FStartTick = GetTickCount();
        logic.FTimeLimit = 10000;
        logic.Solve(false, 2, 1, 0, nullptr);
        EXPECT_TRUE(logic.IsSolved(false));
        // Every given is the value of that one solution.
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                if (puzzle.GetCell(x, y)->GetBinValue() != 0) {
                    ASSERT_EQ(puzzle.GetCell(x, y)->GetValue(), logic.GetCell(x, y)->GetValue());
                }

        TSU99Table branching;
        branching.Assign(&puzzle);
        branching.FStartTick = GetTickCount();
        branching.FTimeLimit = 10000;
        branching.Solve(true, 2, 1, 0, nullptr);
        // The same puzzle solved with the first argument true must report exactly one solution.
        EXPECT_EQ(branching.CountSolutions(), 1);
    }
}

TEST(Generate, SameSeedSamePuzzle) {
    for (Geometry g : {Geometry{4, 2}, Geometry{9, 3}, Geometry{12, 4}}) {
        std::string first, second, other;
        // Seeds 5, 5 and 6 fill first, second and other, so equal seeds must match and the
        // different seed must not.
        for (auto [seed, out] : {std::pair{uint64_t{5}, &first}, std::pair{uint64_t{5}, &second},
                                 std::pair{uint64_t{6}, &other}}) {
            TSU99Table table;
            table.SetGeometry(g.n, g.w);
            TRandomSource random(seed);
            table.Generate(TSymmetries{5}, false, random);
            *out = Values(table);
        }
        EXPECT_EQ(first, second);
        EXPECT_NE(first, other);
    }
}

TEST(Generate, MirrorSymmetriesClearWholeOrbits) {
    // The table gets no SetGeometry call, and the loops cover 9 x 9 cells with mirrors at 8 - x
    // and 8 - y. An empty cell's mirror across either axis must be empty too.
    TSU99Table table;
    TRandomSource random(11);
    table.Generate(TSymmetries{1, 2}, false, random);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            const bool empty = table.GetCell(x, y)->GetBinValue() == 0;
            EXPECT_EQ(empty, table.GetCell(8 - x, y)->GetBinValue() == 0);
            EXPECT_EQ(empty, table.GetCell(x, 8 - y)->GetBinValue() == 0);
        }
}
