/*
 * Checks the sentences that explain solving, in English and French: single technique steps, steps
 * that change nothing, guesses in a rated solve, repeated values and the level with its figures.
 * Step tests cut candidates on an open grid, record a SolveStart entry holding the masks before
 * the step, run one technique and explain the entry it logs against those masks. Points are
 * zero-based X and Y, while sentences name cells one-based by row then column, so (4, 2) reads
 * r3c5 in English and L3C5 in French. The last test runs this check over whole solve trees.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

#include "Grids.h"
#include "solver/Explain.h"
#include "solver/Rating.h"

namespace {

// Clears the bits of AValues from the cell's candidate mask and keeps the rest; no value is placed
// and no other cell is touched.
void Remove(TSU99Table& ATable, int AX, int AY, uint16_t AValues) {
    TSUCell* cell = ATable.GetCell(AX, AY);
    cell->SetPossible(static_cast<uint16_t>(cell->GetPossible() & ~AValues));
}

} // namespace

// One technique call on a prepared grid, explained from its log entry and
// the masks recorded just before it.
TEST(Explain, TechniqueStepsInBothLanguages) {
    // FirstChanged is the zero-based point expected first in the explanation's Changed list.
    struct TCase {
        const char* Name;
        int Size;
        std::function<void(TSU99Table&)> Setup;
        std::function<bool(TSU99Table&)> Technique;
        const char* English;
        const char* French;
        TPoint FirstChanged;
    };
    const TCase cases[] = {
        {"hidden single in a row",
         9,
         [](TSU99Table& t) {
             // 7 stays only in column 4 of row 2, the one place left for it in that row.
             for (int x = 0; x < 9; ++x)
                 if (x != 4) Remove(t, x, 2, Bits({7}));
         },
         [](TSU99Table& t) { return t.SolveHiddenSingles(); },
         "Hidden single: in row 3, 7 can go only in r3c5.",
         "Singleton caché : dans la ligne 3, 7 ne peut aller qu'en L3C5.",
         {4, 2}},
        {"hidden single of a 16 x 16 grid, written as a letter",
         16,
         [](TSU99Table& t) {
             // Value 10 is kept only at column 11 of the top row; the sentence writes it as J and
             // the cell as r1c12.
             for (int x = 0; x < 16; ++x)
                 if (x != 11) Remove(t, x, 0, Bits({10}));
         },
         [](TSU99Table& t) { return t.SolveHiddenSingles(); },
         "Hidden single: in row 1, J can go only in r1c12.",
         "Singleton caché : dans la ligne 1, J ne peut aller qu'en L1C12.",
         {11, 0}},
        {"naked pair in a row",
         9,
         [](TSU99Table& t) {
             // Two cells of row 4 reduced to 2 and 5 form the pair; the other seven cells of the
             // row lose both values, the first of them (0, 4), named r5c1.
             SetMasks(t, {{1, 4, Bits({2, 5})}, {6, 4, Bits({2, 5})}});
         },
         [](TSU99Table& t) { return t.SolveNakedSubsets(); },
         "Naked pair: in row 5, r5c2, r5c7 hold only 2, 5; removed elsewhere in row 5: 2, 5 from r5c1, r5c3, "
         "r5c4, r5c5, r5c6, r5c8, r5c9.",
         "Paire nue : dans la ligne 5, L5C2, L5C7 ne contiennent que 2, 5 ; retiré ailleurs dans la ligne 5 "
         ": "
         "2, 5 de L5C1, L5C3, L5C4, L5C5, L5C6, L5C8, L5C9.",
         {0, 4}},
        {"hidden pair in a square",
         9,
         [](TSU99Table& t) {
             // 4 and 9 are removed from the top-left square except at (0, 0) and (2, 1), which
             // also hold 1 and 6; the hidden pair then strips those extra values.
             SetMasks(t, {{0, 0, Bits({1, 4, 9})}, {2, 1, Bits({4, 6, 9})}});
             for (int x = 0; x < 3; ++x)
                 for (int y = 0; y < 3; ++y)
                     if (!(x == 0 && y == 0) && !(x == 2 && y == 1)) Remove(t, x, y, Bits({4, 9}));
         },
         [](TSU99Table& t) { return t.SolveHiddenSubsets(); },
         "Hidden pair: in the square at rows 1-3, columns 1-3, 4, 9 can go only in r1c1, r2c3, so those "
         "cells "
         "keep only 4, 9; removed: 1 from r1c1; 6 from r2c3.",
         "Paire cachée : dans le bloc lignes 1-3, colonnes 1-3, 4, 9 ne peuvent aller qu'en L1C1, L2C3, ces "
         "cases ne gardent donc que 4, 9 ; retiré : 1 de L1C1 ; 6 de L2C3.",
         {0, 0}},
        {"X-wing on rows",
         9,
         [](TSU99Table& t) {
             // Rows 2 and 5 keep 7 only in columns 1 and 6; the other 14 cells of those two
             // columns lose it, the first being (1, 0).
             for (int x = 0; x < 9; ++x)
                 if (x != 1 && x != 6)
                     for (int y : {2, 5})
                         Remove(t, x, y, Bits({7}));
         },
         [](TSU99Table& t) { return t.SolveXWings(); },
         "X-wing: in rows 3 and 6, 7 can go only in columns 2 and 7; removed elsewhere in those columns: 7 "
         "from r1c2, r2c2, r4c2, r5c2, r7c2, r8c2, r9c2, r1c7, r2c7, r4c7, r5c7, r7c7, r8c7, r9c7.",
         "X-wing : dans les lignes 3 et 6, 7 ne va que dans les colonnes 2 et 7 ; retiré ailleurs dans ces "
         "colonnes : 7 de L1C2, L2C2, L4C2, L5C2, L7C2, L8C2, L9C2, L1C7, L2C7, L4C7, L5C7, L7C7, L8C7, "
         "L9C7.",
         {1, 0}},
        {"pointing on a row, two squares losing the value",
         9,
         [](TSU99Table& t) {
             // Rows 1 and 2 of the top-left square lose 7, so there it sits only in row 0; the six
             // cells of row 0 in the other two squares lose it.
             for (int x = 0; x < 3; ++x)
                 for (int y = 1; y < 3; ++y)
                     Remove(t, x, y, Bits({7}));
         },
         [](TSU99Table& t) { return t.SolvePointing(true); },
         "Pointing: in the square at rows 1-3, columns 1-3, 7 can go only in row 1; removed elsewhere in row "
         "1: "
         "7 from r1c4, r1c5, r1c6, r1c7, r1c8, r1c9.",
         "Candidats pointants : dans le bloc lignes 1-3, colonnes 1-3, 7 ne va que dans la ligne 1 ; retiré "
         "ailleurs dans la ligne 1 : 7 de L1C4, L1C5, L1C6, L1C7, L1C8, L1C9.",
         {3, 0}},
        {"claiming on a row: 3 of row 5 only in the middle square",
         9,
         [](TSU99Table& t) {
             // Row 4 keeps 3 only in columns 3 to 5, all inside the middle square; that square's
             // six cells off row 4 lose 3, listed column by column.
             for (int x : {0, 1, 2, 6, 7, 8})
                 Remove(t, x, 4, Bits({3}));
         },
         [](TSU99Table& t) { return t.SolveClaiming(true); },
         "Claiming: in row 5, 3 can go only in the square at rows 4-6, columns 4-6; removed elsewhere in the "
         "square at rows 4-6, columns 4-6: 3 from r4c4, r6c4, r4c5, r6c5, r4c6, r6c6.",
         "Interaction bloc-ligne : dans la ligne 5, 3 ne va que dans le bloc lignes 4-6, colonnes 4-6 ; "
         "retiré ailleurs dans le bloc lignes 4-6, colonnes 4-6 : 3 de L4C4, L6C4, L4C5, L6C5, L4C6, L6C6.",
         {3, 3}},
        {"row elimination that leaves a cell with one value",
         4,
         [](TSU99Table& t) {
             // Row 1 of a 4 x 4 grid gets 1, 2 and 4, so removing them leaves (1, 1) with 3, which
             // the sentence reports as solved.
             t.GetCell(0, 1)->SetValue(1);
             t.GetCell(2, 1)->SetValue(2);
             t.GetCell(3, 1)->SetValue(4);
         },
         [](TSU99Table& t) { return t.EliminateInRows(); },
         "Elimination in row 2: values solved in r2c1, r2c3, r2c4 removed: 1, 2, 4 from r2c2. Now solved: "
         "r2c2 = 3.",
         "Élimination dans la ligne 2 : valeurs résolues en L2C1, L2C3, L2C4 retirées : 1, 2, 4 de L2C2. "
         "Résultat : L2C2 = 3.",
         {1, 1}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table table;
        // An all-open grid of the case's size, in which the setup then cuts candidates.
        SetGrid(table, c.Size, 0, std::string(static_cast<size_t>(c.Size * c.Size), '.'));
        Normalise(table);
        c.Setup(table);
        // Entry 0 keeps the masks before the step; the assertions that follow require the
        // technique to return false and to add exactly one entry, the one explained.
        table.AddSolveState(TStepCode::SolveStart); // the masks before the step
        ASSERT_FALSE(c.Technique(table));
        ASSERT_EQ(table.SolveStateCount(), 2);
        const TSUSolveStateTable& step = table.GetSolveState(1);
        const TPossibleBinMasks& before = table.GetSolveState(0).Masks;
        const TStepExplanation english =
            ExplainStep(step, before, table.InsideTableWidth(), TLanguage::English);
        EXPECT_EQ(english.Sentence, c.English);
        // Both languages explain the same entry against the same masks.
        EXPECT_EQ(ExplainStep(step, before, table.InsideTableWidth(), TLanguage::French).Sentence, c.French);
        EXPECT_TRUE(english.Changes);
        EXPECT_FALSE(english.Guess);
        ASSERT_FALSE(english.Changed.empty());
        EXPECT_EQ(english.Changed.front(), c.FirstChanged);
    }
}

TEST(Explain, StepsThatChangeNothingSaySo) {
    // Claiming on a grid whose stored words still carry bits above its value
    // count logs a step although no candidate goes.
    TSU99Table table;
    // A table with no geometry set, with one value placed before the start entry is recorded.
    table.GetCell(0, 0)->SetValue(1);
    table.AddSolveState(TStepCode::SolveStart);
    ASSERT_FALSE(table.SolveClaiming(true));
    const TStepExplanation explanation =
        ExplainStep(table.GetSolveState(1), table.GetSolveState(0).Masks, 3, TLanguage::English);
    // The step is logged, yet the sentence, Changes and Changed all report that nothing went.
    EXPECT_EQ(explanation.Sentence, "Claiming: no candidate removed.");
    EXPECT_FALSE(explanation.Changes);
    EXPECT_TRUE(explanation.Changed.empty());
}

// A puzzle with two solutions that logic cannot start on: the solve branches
// on the first open cell, and every guess is shown with its outcome.
TEST(Explain, GuessesWithTheirOutcome) {
    // Only four cells are open, in rows 1 and 3 and columns 1 and 2, and 1 and 2 can swap between
    // them.
    TSU99Table puzzle;
    // Two solutions: 1 2 / 2 1 or 2 1 / 1 2 in r1c1, r1c2, r3c1, r3c2.
    SetGrid(puzzle, 4, 2,
            "..34"
            "3412"
            "..43"
            "4321");
    TSU99Table rated;
    RateCopy(puzzle, rated, true, 2, 10000);
    // Both solutions must be found in the rated copy before its explanation is read.
    ASSERT_EQ(rated.CountSolutions(), 2);
    const std::vector<std::string> english = ExplainSolve(rated, TLanguage::English);
    ASSERT_FALSE(english.empty());
    // 12 of 16 because the puzzle has four dots.
    EXPECT_EQ(english.front(), "Start: 12 of 16 cells hold a value.");
    const auto has = [&](const std::vector<std::string>& ALines, const std::string& ALine) {
        return std::find(ALines.begin(), ALines.end(), ALine) != ALines.end();
    };
    // Each guess at r1c1 is reported with the outcome of its branch, and both branches solve.
    for (const std::string line : {"Logic stops with 4 cells open.", "Guess: 1 in r1c1: solves the grid.",
                                   "Guess: 2 in r1c1: solves the grid."})
        EXPECT_TRUE(has(english, line)) << line;
    const std::vector<std::string> french = ExplainSolve(rated, TLanguage::French);
    for (const std::string line :
         {"La logique s'arrête avec 4 cases ouvertes.", "Supposition : 1 en L1C1 : la grille est résolue."})
        EXPECT_TRUE(has(french, line)) << line;
}

// DescribeRepeatedValue gives an optional text; a null English entry marks a grid with no repeat,
// where the English result must be empty.
TEST(Explain, RepeatedValues) {
    struct TCase {
        const char* Grid;
        const char* English;
        const char* French;
    };
    // Grids are 16 characters row by row: in the second, positions 2 and 10 are column 3 of rows 1
    // and 3; in the third, positions 2 and 7 share the top-right square but no row or column.
    const TCase cases[] = {
        {"1..1............", "value 1 repeats in row 1", "la valeur 1 se répète dans la ligne 1"},
        {"..2.......2.....", "value 2 repeats in column 3", "la valeur 2 se répète dans la colonne 3"},
        {"..3....3........", "value 3 repeats in the square at rows 1-2, columns 3-4",
         "la valeur 3 se répète dans le bloc lignes 1-2, colonnes 3-4"},
        {"1234341221434321", nullptr, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Grid);
        TSU99Table table;
        SetGrid(table, 4, 2, c.Grid);
        const auto english = DescribeRepeatedValue(table, TLanguage::English);
        const auto french = DescribeRepeatedValue(table, TLanguage::French);
        ASSERT_EQ(english.has_value(), c.English != nullptr);
        if (!english) continue;
        EXPECT_EQ(*english, c.English);
        EXPECT_EQ(*french, c.French);
    }
}

TEST(Explain, LevelWithTheFiguresThatDecideIt) {
    struct TCase {
        // Keys are step codes cast to TStepCode, and each adds that many log entries.
        std::map<int, int> Counts; // log entries per code
        int Empty;
        const char* English;
        const char* French;
    };
    // The log entry figure is the sum of the counts, 1 + 66 + 12 + 1 = 80 in the first case, and
    // the score adds the listed terms: -1 + 1 + 3 = 3, inside Medium's 3 to 8. In the fourth, 1 +
    // 1 + 2 + 5 = 9 exceeds 8; in the second and third a single step sets the level whatever the
    // score.
    const TCase cases[] = {
        {{{0, 1}, {3, 66}, {5, 12}, {1, 1}},
         0,
         "Level: Medium, score 3 (open cells 0: -1, log entries 80: +1, hidden singles in squares 12: +3); a "
         "score from 3 to 8 is Medium.",
         "Niveau : Moyen, score 3 (cases ouvertes 0 : -1, étapes 80 : +1, singletons cachés en bloc 12 : +3) "
         "; "
         "un score de 3 à 8 donne Moyen."},
        {{{0, 1}, {14, 1}, {1, 1}},
         0,
         "Level: Evil, score -1 (open cells 0: -1, log entries 3: +0); any hidden subset or X-wing step "
         "makes "
         "it Evil.",
         "Niveau : Retord, score -1 (cases ouvertes 0 : -1, étapes 3 : +0) ; tout sous-ensemble caché ou "
         "X-wing donne Retord."},
        {{{0, 1}, {3, 10}, {11, 1}},
         0,
         "Level: Difficult, score 4 (open cells 0: -1, log entries 12: +0, claiming steps 1: +5); any "
         "claiming "
         "step makes it Difficult.",
         "Niveau : Difficile, score 4 (cases ouvertes 0 : -1, étapes 12 : +0, interactions bloc-ligne 1 : "
         "+5) "
         "; toute interaction bloc-ligne donne Difficile."},
        {{{0, 1}, {3, 47}, {12, 1}, {9, 1}},
         60,
         "Level: Difficult, score 9 (open cells 60: +1, log entries 50: +1, pointing steps 1: +2, naked "
         "subsets 1: +5); a score above 8 is Difficult.",
         nullptr},
        {{{0, 1}, {3, 19}},
         45,
         "Level: Easy, score 0 (open cells 45: +0, log entries 20: +0); a score below 3 is Easy.",
         nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.English);
        TSU99Table table;
        std::mt19937 random(1);
        const auto grid = RandomSolution(9, 3, random);
        // The first 81 - Empty cells in row-major order get the solution's values, so Empty is the
        // count of open cells; the fixed seed gives the same solution for each case.
        for (int i = 0; i < 81 - c.Empty; ++i)
            table.GetCell(i % 9, i / 9)->SetValue(grid[i / 9][i % 9]);
        for (const auto& [code, count] : c.Counts)
            for (int i = 0; i < count; ++i)
                table.AddSolveState(static_cast<TStepCode>(code));
        EXPECT_EQ(ExplainLevel(table, TLanguage::English), c.English);
        if (c.French) {
            EXPECT_EQ(ExplainLevel(table, TLanguage::French), c.French);
        }
    }
}

// Every change of every step, on solves of every size, is named in its
// sentence: a removal or a placement left out of the text is a fault.
TEST(Explain, EverySentenceNamesEveryCellItChanges) {
    std::mt19937 random(7);
    for (const auto& [size, width] : {std::pair{4, 2}, {6, 3}, {9, 3}, {12, 4}, {16, 4}}) {
        SCOPED_TRACE(size);
        const auto grid = RandomSolution(size, width, random);
        TSU99Table puzzle;
        // All cells start open, then each is kept with even odds from the solution.
        SetGrid(puzzle, size, width, std::string(static_cast<size_t>(size * size), '.'));
        // Keep about half the cells, so that logic and guesses both have work.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (random() % 2 == 0) puzzle.GetCell(x, y)->SetValue(grid[y][x]);
        TSU99Table rated;
        RateCopy(puzzle, rated, true, 2, 10000);
        // Gathers the whole solve tree breadth-first; indexing is used instead of iterators
        // because push_back may reallocate while the loop runs.
        std::vector<const TSU99Table*> tables{&rated};
        for (size_t t = 0; t < tables.size(); ++t)
            for (int c = 0; c < tables[t]->ChildCount(); ++c)
                tables.push_back(tables[t]->GetChild(c));
        for (const TSU99Table* table : tables)
            for (int i = 1; i < table->SolveStateCount(); ++i) {
                const TSUSolveStateTable& step = table->GetSolveState(i);
                const TStepExplanation explanation =
                    ExplainStep(step, table->GetSolveState(i - 1).Masks, width, TLanguage::English);
                SCOPED_TRACE(explanation.Sentence);
                // No brace may be left in the text.
                EXPECT_EQ(explanation.Sentence.find('{'), std::string::npos);
                for (const TPoint& cell : explanation.Changed) {
                    std::string name = "r";
                    // One-based name as the sentence writes it: X 11, Y 0 becomes r1c12.
                    name += std::to_string(cell.Y + 1) + 'c' + std::to_string(cell.X + 1);
                    bool named = false;
                    // The name must be followed by a separator, so that r1c1 is not found inside
                    // r1c12.
                    for (const char after : {',', ';', '.', ':', ' '})
                        named = named || explanation.Sentence.find(name + after) != std::string::npos;
                    EXPECT_TRUE(named) << name;
                }
            }
    }
}
