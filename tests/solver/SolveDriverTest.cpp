/*
 * Runs the solve driver on real and scripted grids and checks the step log each table keeps, the
 * children made by branching, solution counts, the time budget and how exceptions travel. Real
 * puzzles go through Solve, or through SolveWith with table steps and an injected tick clock.
 * TScriptedSteps takes the place of the table steps, so each technique slot, validity check and
 * time test is traced in the order the driver calls them. A child's log starts with a copy of its
 * parent's entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Grids.h"
#include "solver/Rating.h"
#include "solver/SolveDriver.h"

namespace {

// Written with this project's puzzle maker (bench/solver/make_puzzles.py).
const char kLogicPuzzle[] =
    "....4....5.629.....82.1...9........3...472.8.......942.1.3.....86....21..7.16....";
// Logic stops with cell (0,1) holding {3, 8}; either value lets logic finish.
const char kBranchPuzzle[] =
    ".21..5.........24.9.47.....5....4....8..6.1....3..26....9..6...7..3....21..5....8";

// Starts the budget now with a long limit, so time tests pass and the search runs as far as logic
// and branching go; a start tick left at 0 would end the call at its first time test.
void StartClock(TSU99Table& ATable) {
    ATable.FStartTick = TickCountMs();
    ATable.FTimeLimit = 100000;
}

// Relies on the enum order: the codes from EliminateInCol to XWing, both included, are taken as
// the technique entries of a log.
bool IsTechniqueCode(TStepCode ACode) {
    return ACode >= TStepCode::EliminateInCol && ACode <= TStepCode::XWing;
}

// The driver with scripted steps: every slot and time test is traced, and
// the script decides what each returns or raises.
struct TScriptedSteps {
    // The step methods are const, so the trace is reached through a pointer; each entry is S plus
    // the slot, V for a validity check or t for a time test.
    std::vector<std::string>* Trace;
    // True means the slot found nothing; false means it acted, and the rest of that pass's slots
    // are then skipped.
    std::function<bool(TSU99Table&, int)> OnTechnique = [](TSU99Table&, int) { return true; };
    std::function<bool(int)> OnTimeTest = [](int) { return false; }; // argument: 1-based count of tests
    // Mutable so the const TimeIsUp can count; it is incremented before OnTimeTest sees it, so the
    // first test gets 1.
    mutable int TimeTests = 0;

    void BeginPasses(TSU99Table&) const {}
    bool Technique(TSU99Table& ATable, int ASlot) const {
        Trace->push_back(std::string(1, 'S').append(std::to_string(ASlot)));
        return OnTechnique(ATable, ASlot);
    }
    bool IsValid(TSU99Table& ATable) const {
        Trace->push_back("V");
        return ATable.IsValid();
    }
    // Counting and compatibility go to the real table, so branching limits and reference checks
    // behave as in a real solve.
    int CountSolutions(const TSU99Table& ARoot) const { return ARoot.CountSolutions(); }
    void ChargeMemory(int64_t) const {}
    bool IsCompatible(TSU99Table& ATable, const TSU99Table& AReference) const {
        return ATable.IsCompatible(AReference);
    }
    // Memory never runs out, leaving time as the only budget a script controls.
    bool MemoryIsUp(const TSU99Table&) const { return false; }
    bool TimeIsUp(const TSU99Table&) const {
        Trace->push_back("t");
        return OnTimeTest(++TimeTests);
    }
};

// Splits on single spaces: "S1 t" gives {"S1", "t"}; a trailing space adds no empty word because
// the loop stops at the end.
std::vector<std::string> Split(const std::string& AText) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < AText.size()) {
        const size_t end = AText.find(' ', start);
        words.push_back(AText.substr(start, end - start));
        // No space left: substr already took the rest, and npos + 1 would wrap to 0 and restart
        // the scan.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return words;
}

} // namespace

TEST(SolveDriver, LogicAloneSolvesWithoutChildren) {
    TSU99Table table;
    SetGrid(table, 9, 3, kLogicPuzzle);
    table.AddSolveState(TStepCode::HiddenSingleInSquare); // an earlier log goes when a root starts solving
    StartClock(table);
    // The first argument allows branching and the last is the reference grid; this puzzle needs no
    // branch.
    table.Solve(true, 2, 1, 0, nullptr);
    const std::vector<TStepCode> codes = Codes(table);
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), TStepCode::SolveStart);
    EXPECT_EQ(codes.back(), TStepCode::Solved);
    for (size_t i = 1; i + 1 < codes.size(); ++i) {
        EXPECT_TRUE(IsTechniqueCode(codes[i])) << i;
        // Every technique entry records a change.
        EXPECT_FALSE(table.GetSolveState(static_cast<int>(i)).Masks ==
                     table.GetSolveState(static_cast<int>(i) - 1).Masks)
            << i;
    }
    EXPECT_TRUE(table.IsSolved(false));
    EXPECT_EQ(table.ChildCount(), 0);
    EXPECT_EQ(table.CountSolutions(), 1);
    // Solving keeps every given: each non-dot character, read row by row at y * 9 + x, is still
    // the text of its cell.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            const char given = kLogicPuzzle[y * 9 + x];
            if (given != '.') {
                EXPECT_EQ(table.GetCell(x, y)->GetText()[0], given);
            }
        }
}

TEST(SolveDriver, RepeatedGivens) {
    struct TCase {
        const char* Name;
        std::vector<std::pair<TPoint, int>> Givens;
        std::vector<TStepCode> Codes;
        bool Raises;
    };
    const TCase cases[] = {
        {"an earlier row has something to eliminate: found after the pass",
         {{{0, 0}, 1}, {{2, 5}, 9}, {{7, 5}, 9}},
         {TStepCode::SolveStart, TStepCode::EliminateInRow, TStepCode::Contradiction},
         false},
        {"the first row to act holds the repeat: the elimination empties a cell",
         {{{2, 0}, 9}, {{7, 0}, 9}},
         {TStepCode::SolveStart, TStepCode::Contradiction},
         true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table table;
        // A default table is 9 x 9; these givens repeat a 9 in row 5 or in row 0.
        for (const auto& [cell, value] : c.Givens)
            table.GetCell(cell.X, cell.Y)->SetValue(value);
        StartClock(table);
        // The repeat found after the pass is logged and returned from normally; the emptied cell
        // is logged and then raised.
        if (c.Raises)
            EXPECT_THROW(table.Solve(true, 2, 1, 0, nullptr), EPossibleBinMaskError);
        else
            EXPECT_NO_THROW(table.Solve(true, 2, 1, 0, nullptr));
        EXPECT_EQ(Codes(table), c.Codes);
        // Neither ending leads to branching, though branching is allowed.
        EXPECT_EQ(table.ChildCount(), 0);
    }
}

TEST(SolveDriver, BranchesIntoOneChildPerCandidate) {
    TSU99Table logicOnly;
    SetGrid(logicOnly, 9, 3, kBranchPuzzle);
    StartClock(logicOnly);
    // With branching off the call returns on the stuck grid, which the next lines use to find the
    // branch cell.
    logicOnly.Solve(false, 2, 1, 0, nullptr);
    EXPECT_EQ(logicOnly.ChildCount(), 0);
    EXPECT_TRUE(IsTechniqueCode(Codes(logicOnly).back()))
        << "without branching the log ends with a technique";
    // The first cell with a choice, column by column, is (0,1).
    EXPECT_NE(logicOnly.GetCell(0, 0)->GetValue(), 0);
    EXPECT_EQ(logicOnly.GetCell(0, 1)->GetPossible(), Bits({3, 8}));

    TSU99Table table;
    SetGrid(table, 9, 3, kBranchPuzzle);
    // A limit other than StartClock's shows that children copy the parent's own start tick and
    // limit.
    table.FStartTick = TickCountMs();
    table.FTimeLimit = 99999;
    table.Solve(true, 2, 1, 0, nullptr);
    // One child per candidate of the branch cell, in ascending value order: 3, then 8.
    ASSERT_EQ(table.ChildCount(), 2);
    EXPECT_EQ(Codes(table), Codes(logicOnly)) << "the table's own log stops where logic stopped";
    int solved = 0;
    for (int i = 0; i < 2; ++i) {
        const TSU99Table& child = *table.GetChild(i);
        EXPECT_EQ(child.GetCell(0, 1)->GetValue(), i == 0 ? 3 : 8);
        EXPECT_EQ(child.FStartTick, table.FStartTick);
        EXPECT_EQ(child.FTimeLimit, 99999u);
        EXPECT_EQ(child.ChildCount(), 0);
        // The parent's entries, then 16 and 0, then the child's own steps.
        const std::vector<TStepCode> codes = Codes(child);
        const std::vector<TStepCode> parent = Codes(table);
        // More than the parent's entries plus the two branch entries: each child ran logic of its
        // own.
        ASSERT_GT(codes.size(), parent.size() + 2);
        EXPECT_TRUE(std::equal(parent.begin(), parent.end(), codes.begin()));
        EXPECT_EQ(codes[parent.size()], TStepCode::BranchStart);
        EXPECT_EQ(codes[parent.size() + 1], TStepCode::SolveStart);
        EXPECT_EQ(child.GetSolveState(static_cast<int>(parent.size())).Masks,
                  table.GetSolveState(table.SolveStateCount() - 1).Masks)
            << "16 is logged before the branch value is set";
        EXPECT_EQ(codes.back(), child.IsSolved(false) ? TStepCode::Solved : TStepCode::Contradiction);
        solved += child.IsSolved(false);
    }
    // One candidate solves and the other ends in a contradiction; the root counts the solutions of
    // its children.
    EXPECT_EQ(solved, 1);
    EXPECT_EQ(table.CountSolutions(), 1);
}

TEST(SolveDriver, EmptyGridBranchesUntilTwoSolutionsThenOnlyRunsLogic) {
    TSU99Table table;
    table.SetGeometry(4, 2);
    StartClock(table);
    // Logic finds nothing on the empty 4 x 4 grid, so the driver branches on (0,0), whose four
    // candidates give four children.
    table.Solve(true, 2, 1, 0, nullptr);
    ASSERT_EQ(table.ChildCount(), 4);
    EXPECT_EQ(table.CountSolutions(), 2);
    const size_t own = Codes(table).size();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(table.GetChild(i)->GetCell(0, 0)->GetValue(), i + 1);
    // Child 0 alone finds both solutions the limit of 2 allows.
    EXPECT_EQ(table.GetChild(0)->CountSolutions(), 2);
    // Children 1 to 3 are still made after the limit is reached, but none of them branches.
    for (int i = 1; i < 4; ++i) {
        const TSU99Table& late = *table.GetChild(i);
        EXPECT_EQ(late.ChildCount(), 0) << "created after the limit was reached";
        // own + 2 is the copied parent log plus the branch and start entries; anything beyond is
        // the child's own logic.
        EXPECT_GT(late.SolveStateCount(), static_cast<int>(own) + 2) << "but its logic still ran";
    }
}

TEST(SolveDriver, AStartTickNeverSetEndsTheCallAtTheFirstTimeTest) {
    struct TCase {
        const char* Name;
        int Size, Width;
        std::function<void(TSU99Table&)> Setup;
        std::vector<TStepCode> Codes;
    };
    const TCase cases[] = {
        {"the first basic technique that acts ends the pass", 9, 3,
         [](TSU99Table& t) { t.GetCell(3, 3)->SetValue(4); },
         {TStepCode::SolveStart, TStepCode::EliminateInRow}},
        {"a full first row: the rows hold nothing, the columns act", 4, 2,
         [](TSU99Table& t) {
             for (int x = 0; x < 4; ++x)
                 t.GetCell(x, 0)->SetValue(x + 1);
         },
         {TStepCode::SolveStart, TStepCode::EliminateInCol}},
        {"the first hidden single", 6, 2,
         [](TSU99Table& t) {
             // Value 6 has one place left in the top left square, and nothing to eliminate.
             Normalise(t);
             for (int x = 0; x < 2; ++x)
                 for (int y = 0; y < 3; ++y)
                     if (x + y > 0) t.GetCell(x, y)->SetPossible(0x3F & ~Bits({6}));
         },
         {TStepCode::SolveStart, TStepCode::HiddenSingleInSquare}},
        {"slot 5 runs when the basic ones find nothing", 9, 3,
         [](TSU99Table& t) {
             // Candidates set by hand survive only on a child, which is not reset.
             Normalise(t);
             for (int x = 0; x < 3; ++x)
                 for (int y : {1, 2})
                     t.GetCell(x, y)->SetPossible(0x1FF & ~Bits({7}));
         },
         {TStepCode::SolveStart, TStepCode::PointingRow}},
        {"an empty grid: slot 5 runs and finds nothing", 16, 4, [](TSU99Table&) {}, {TStepCode::SolveStart}},
        {"a solved grid logs no 1 either", 9, 3,
         [](TSU99Table& t) {
             std::mt19937 random(3);
             const auto grid = RandomSolution(9, 3, random);
             for (int y = 0; y < 9; ++y)
                 for (int x = 0; x < 9; ++x)
                     t.GetCell(x, y)->SetValue(grid[y][x]);
         },
         {TStepCode::SolveStart}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The clock just past the budget counted from 0, then the system's
        // own, whose count since the system started is past it too.
        for (const bool setClock : {true, false}) {
            TSU99Table root;
            root.SetGeometry(c.Size, c.Width);
            TSU99Table& table = TSU99Table::CreateChild(root);
            c.Setup(table);
            // The child's start tick was never set, so elapsed time is counted from 0.
            ASSERT_EQ(table.FStartTick, 0u);
            // now - 0 is FTimeLimit + 1, more than the budget, so the first time test ends the
            // call.
            const uint32_t now = table.FTimeLimit + 1;
            if (setClock)
                SolveWith(table, TTableSolveSteps(TTickClock(&now)), true, 2, 1, 0, nullptr);
            else
                table.Solve(true, 2, 1, 0, nullptr);
            // The first time test follows slot 5 and comes before the validity check, so the log
            // holds at most the first technique that acted, and even a full grid gets no solved
            // entry.
            EXPECT_EQ(Codes(table), c.Codes);
            EXPECT_EQ(table.ChildCount(), 0);
        }
    }
}

// The time test asks whether more than the budget went by: a clock reading
// the budget exactly, counted from a start tick of 0, leaves the search to
// run as far as its logic goes.
TEST(SolveDriver, TheBudgetItselfIsNotYetOverIt) {
    for (const uint32_t limit : {0u, 5000u}) {
        TSU99Table table;
        SetGrid(table, 9, 3, kLogicPuzzle);
        table.FTimeLimit = limit;
        // Start tick 0 and a clock reading exactly the limit: elapsed is 0 for a limit of 0 and
        // 5000 for 5000, neither more than the budget, so the puzzle is solved.
        const uint32_t now = limit;
        SolveWith(table, TTableSolveSteps(TTickClock(&now)), true, 2, 1, 0, nullptr);
        EXPECT_TRUE(table.IsSolved(false));
        EXPECT_EQ(Codes(table).back(), TStepCode::Solved);
    }
}

TEST(SolveDriver, LosingTheReferenceEndsTheCallAfterThePass) {
    std::mt19937 random(5);
    const auto grid = RandomSolution(9, 3, random);
    TSU99Table reference;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            reference.GetCell(x, y)->SetValue(grid[y][x]);
    // The value given at (0,0) is the reference's value of (5,0): the first
    // pass takes it from (5,0).
    TSU99Table table;
    table.GetCell(0, 0)->SetValue(grid[0][5]);
    StartClock(table);
    // Once the grid no longer fits the reference the call ends: only the start entry and the one
    // row elimination are logged, and no branch is tried.
    table.Solve(true, 2, 1, 0, &reference);
    EXPECT_EQ(Codes(table), (std::vector<TStepCode>{TStepCode::SolveStart, TStepCode::EliminateInRow}));
    EXPECT_EQ(table.ChildCount(), 0);

    TSU99Table unguided;
    unguided.GetCell(0, 0)->SetValue(grid[0][5]);
    StartClock(unguided);
    // Without a reference the same grid goes on past its first pass.
    unguided.Solve(false, 2, 1, 0, nullptr);
    EXPECT_GT(unguided.SolveStateCount(), 2);
}

TEST(SolveDriver, TimeTestsFollowSlotsFiveToTenAndEveryPass) {
    std::vector<std::string> trace;
    TScriptedSteps steps{&trace};
    int calls = 0;
    // Slot 3 acts only on its first call, so the first pass ends early and the second finds
    // nothing.
    steps.OnTechnique = [&](TSU99Table&, int ASlot) { return !(ASlot == 3 && calls++ == 0); };
    TSU99Table table;
    SolveWith(table, steps, false, 2, 1, 0, nullptr);
    // After slot 3 acts, slots 4 to 11 are skipped yet the time tests of slots 5 to 10 still run,
    // then V and the pass's own test; the second pass runs all eleven slots, tests after each of
    // slots 5 to 10, and ends the call since nothing changed.
    EXPECT_EQ(trace, Split("S1 S2 S3 t t t t t t V t "
                           "S1 S2 S3 S4 S5 t S6 t S7 t S8 t S9 t S10 t S11 V t"));
    // Scripted slots log nothing, and the unsolved grid gets no solved entry.
    EXPECT_EQ(Codes(table), (std::vector<TStepCode>{TStepCode::SolveStart}));
}

TEST(SolveDriver, TimeUpReturnsAtOnce) {
    for (int up : {1, 6, 7}) {
        SCOPED_TRACE(up);
        std::vector<std::string> trace;
        TScriptedSteps steps{&trace};
        // Slot 1 acts in every pass, so passes never end by themselves: S1, six time tests, V, one
        // more test, then the next pass.
        steps.OnTechnique = [](TSU99Table&, int ASlot) { return ASlot != 1; };
        steps.OnTimeTest = [up](int ATest) { return ATest == up; };
        TSU99Table table;
        SolveWith(table, steps, true, 2, 1, 0, nullptr);
        const std::vector<std::string> full = Split("S1 t t t t t t V t S1 t");
        // The trace stops at the test that reported time up: up = 6 keeps S1 and six tests (7
        // entries), up = 7 also keeps V, giving 9.
        EXPECT_EQ(trace, std::vector<std::string>(full.begin(), full.begin() + (up <= 6 ? up + 1 : up + 2)));
        EXPECT_EQ(Codes(table), (std::vector<TStepCode>{TStepCode::SolveStart}));
        EXPECT_EQ(table.ChildCount(), 0);
    }
}

TEST(SolveDriver, ExceptionsInsideThePass) {
    struct TCase {
        const char* Name;
        bool Chain;
        std::vector<TStepCode> Codes;
    };
    const TCase cases[] = {
        {"a contradiction is logged and passed on", false, {TStepCode::SolveStart, TStepCode::Contradiction}},
        {"EChainException passes untouched", true, {TStepCode::SolveStart}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> trace;
        TScriptedSteps steps{&trace};
        steps.OnTechnique = [&](TSU99Table&, int ASlot) -> bool {
            if (ASlot == 2) {
                if (c.Chain) throw EChainException("chain");
                throw EPossibleBinMaskError("An entity cannot have no possible value");
            }
            return true;
        };
        TSU99Table table;
        if (c.Chain)
            EXPECT_THROW(SolveWith(table, steps, true, 2, 1, 0, nullptr), EChainException);
        else
            EXPECT_THROW(SolveWith(table, steps, true, 2, 1, 0, nullptr), EPossibleBinMaskError);
        EXPECT_EQ(Codes(table), c.Codes);
        // Nothing runs after the slot that raised: no further slot, validity check or time test.
        EXPECT_EQ(trace, Split("S1 S2"));
    }
}

TEST(SolveDriver, BranchGuardSwallowsContradictionsButNotEChainException) {
    // Children of value 1 die by contradiction; the child of value 2 raises
    // EChainException, which must leave the root's Solve untouched.
    std::vector<std::string> trace;
    TScriptedSteps steps{&trace};
    steps.OnTechnique = [](TSU99Table& ATable, int) -> bool {
        // Parent() is null only for the root, so its slots find nothing and it branches on (0,0)
        // of the empty 4 x 4 grid.
        if (ATable.Parent() == nullptr) return true;
        if (ATable.GetCell(0, 0)->GetValue() == 1)
            throw EPossibleBinMaskError("An entity cannot have no possible value");
        throw EChainException("chain");
    };
    TSU99Table table;
    table.SetGeometry(4, 2);
    StartClock(table);
    EXPECT_THROW(SolveWith(table, steps, true, 2, 1, 0, nullptr), EChainException);
    EXPECT_EQ(Codes(table), (std::vector<TStepCode>{TStepCode::SolveStart}));
    // The EChainException from the value-2 child stops the branch loop, so no children for values
    // 3 and 4 are made.
    ASSERT_EQ(table.ChildCount(), 2);
    // A swallowed contradiction still ends the child's log with its entry.
    EXPECT_EQ(Codes(*table.GetChild(0)),
              (std::vector<TStepCode>{TStepCode::SolveStart, TStepCode::BranchStart, TStepCode::SolveStart,
                                      TStepCode::Contradiction}));
    EXPECT_EQ(Codes(*table.GetChild(1)),
              (std::vector<TStepCode>{TStepCode::SolveStart, TStepCode::BranchStart, TStepCode::SolveStart}));
    EXPECT_EQ(table.GetChild(1)->GetCell(0, 0)->GetValue(), 2);
}

// Whether the search under a rated grid looked everywhere: what tells a
// puzzle without solution from a search that stopped early.
TEST(SolveDriver, SearchFinishedOnlyWhenEveryTableEndedForGood) {
    struct TCase {
        const char* Name;
        int Size;
        const char* Grid;
        bool Branch;
        int MaxSolutions;
        bool Finished;
    };
    const TCase cases[] = {
        {"logic alone solves it", 4, "2......31......1", true, 2, true},
        {"logic is stuck and may not branch", 4, "..3.............", false, 2, false},
        {"both values of the one branch cell solve it", 4, "..343412..434321", true, 2, true},
        {"the solution limit forbids branching at all", 4, "................", true, 0, false},
        {"a cell loses its last candidate", 4, "12....3...4.....", true, 2, true},
        {"the last guess at the top was cut short by the solution limit", 9,
         "..87..5...5.....8....9....79..6318.44.......17..8.9..68....3....3........74..53..", true, 2, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSU99Table puzzle;
        SetGrid(puzzle, c.Size, 0, c.Grid);
        TSU99Table rated;
        try {
            RateCopy(puzzle, rated, c.Branch, c.MaxSolutions, 10000);
        } catch (const Exception&) {
            // A contradiction at the top reaches the caller; the log ends in it.
        }
        // True when logic solves, when a contradiction ends the grid, or when every branch was
        // tried; false when logic is stuck without branching or the solution limit stops the
        // search.
        EXPECT_EQ(SearchFinished(rated), c.Finished);
    }
}
