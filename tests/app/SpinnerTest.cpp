// The up-down spinner's change check and the new puzzle dialog's two
// spinners that rely on it.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <map>

#include "AppFixture.h"
#include "PuzzleFixtures.h"
#include "app/UpDown.h"
#include "app/uNewPuzzle.h"
#include "board/TSudoku9x9.h"

namespace {

struct TCall {
    int NewValue;
    TUpDownDirection Direction;
    // The defaulted equality lets whole vectors of calls be compared in one check.
    bool operator==(const TCall&) const = default;
};

// Steps until the position stops moving; returns every position reached.
std::vector<int> Walk(TUpDown& ASpinner, TUpDownDirection ADirection) {
    std::vector<int> stops{ASpinner.Position()};
    for (;;) {
        const int before = ASpinner.Position();
        ADirection == TUpDownDirection::Up ? ASpinner.StepUp() : ASpinner.StepDown();
        // A step that leaves the position unchanged, at a limit or after a refusal, ends the walk.
        if (ASpinner.Position() == before) return stops;
        stops.push_back(ASpinner.Position());
    }
}

} // namespace

TEST(UpDownTest, AsksBeforeEveryMoveWithTheDirectionOfTheChange) {
    TUpDown spinner;
    QLineEdit edit;
    // The range is 2 to 10, starting at 5, as the cases below rely on.
    spinner.Init(2, 10, 5);
    spinner.Associate(&edit);
    std::vector<TCall> calls;
    bool allow = true;
    spinner.OnChangingEx = [&](TUpDown&, bool& AllowChange, int ANewValue, TUpDownDirection ADirection) {
        calls.push_back({ANewValue, ADirection});
        AllowChange = allow;
    };

    struct TCase {
        const char* Name;
        std::function<void()> Move;
        bool Allow;
        std::vector<TCall> Calls;
        int Position;
    };
    // The cases share one spinner and run in order, each starting where the last one left it.
    // Setting the same position asks nothing. Out-of-range targets are asked about with direction
    // None but are not taken. A step up at the maximum asks nothing at all.
    const TCase cases[] = {
        {"same position", [&] { spinner.SetPosition(5); }, true, {}, 5},
        {"up from code", [&] { spinner.SetPosition(8); }, true, {{8, TUpDownDirection::Up}}, 8},
        {"refused", [&] { spinner.SetPosition(3); }, false, {{3, TUpDownDirection::Down}}, 8},
        {"beyond the maximum", [&] { spinner.SetPosition(12); }, true, {{12, TUpDownDirection::None}}, 8},
        {"beyond the minimum", [&] { spinner.SetPosition(1); }, true, {{1, TUpDownDirection::None}}, 8},
        {"arrow down", [&] { spinner.StepDown(); }, true, {{7, TUpDownDirection::Down}}, 7},
        {"arrow up", [&] { spinner.StepUp(); }, true, {{8, TUpDownDirection::Up}}, 8},
        {"to the maximum", [&] { spinner.SetPosition(10); }, true, {{10, TUpDownDirection::Up}}, 10},
        {"arrow up at the maximum", [&] { spinner.StepUp(); }, true, {}, 10},
    };
    for (const TCase& c : cases) {
        calls.clear();
        allow = c.Allow;
        c.Move();
        EXPECT_EQ(calls, c.Calls) << c.Name;
        EXPECT_EQ(spinner.Position(), c.Position) << c.Name;
        // The associated edit always shows the kept position, even after a refusal.
        EXPECT_EQ(edit.text(), QString::number(c.Position)) << c.Name;
    }
}

TEST(UpDownTest, HandlerThatGoesRoundInCirclesIsStopped) {
    TUpDown spinner;
    spinner.Init(2, 10, 5);
    int calls = 0;
    // Refuses everything and keeps moving between 3 and 2.
    spinner.OnChangingEx = [&](TUpDown& ASender, bool& AllowChange, int ANewValue, TUpDownDirection) {
        ++calls;
        AllowChange = false;
        ASender.SetPosition(ANewValue == 3 ? 2 : 3);
    };
    // Asking for 3 from 5 starts the handler's re-entrant back-and-forth. The spinner must end
    // back at 5, with the handler called 20 times at most.
    spinner.SetPosition(3);
    EXPECT_EQ(spinner.Position(), 5);
    EXPECT_LE(calls, 20);
}

class TSpinnerTest : public TAppTest {
protected:
    TfmNewPuzzle& Dialog() { return *Form->fmNewPuzzle; }
    const TSU99Table& Root() { return Form->Board->RootTable(); }
};

TEST_F(TSpinnerTest, ColumnSpinnerStopsOnlyAtCountsAGridCanTake) {
    // Default block width for each column count a grid can take, for example 9 → 3 and 16 → 4.
    const std::map<int, int> defaultWidth{{4, 2},  {6, 2},  {8, 2},  {9, 3}, {10, 2},
                                          {12, 3}, {14, 2}, {15, 3}, {16, 4}};
    TUpDown& columns = *Dialog().udColCount;
    // Starting from 9, stepping up skips 11 and 13. Stepping down skips 5, 7, 11 and 13, and the
    // second walk up covers the same stops in reverse.
    EXPECT_EQ(Walk(columns, TUpDownDirection::Up), (std::vector<int>{9, 10, 12, 14, 15, 16}));
    EXPECT_EQ(Walk(columns, TUpDownDirection::Down), (std::vector<int>{16, 15, 14, 12, 10, 9, 8, 6, 4}));
    EXPECT_EQ(Walk(columns, TUpDownDirection::Up), (std::vector<int>{4, 6, 8, 9, 10, 12, 14, 15, 16}));

    // Each stop rebuilds the board's grid, empty, with the count's default width.
    for (const auto& [count, width] : defaultWidth) {
        // A position set from code rebuilds the grid just as an arrow step does.
        columns.SetPosition(count);
        ASSERT_EQ(columns.Position(), count);
        EXPECT_EQ(Root().ColCount(), count);
        EXPECT_EQ(Root().InsideTableWidth(), width) << count;
        EXPECT_EQ(Dialog().udInsideTableWidth->Position(), width) << count;
        EXPECT_EQ(Dialog().Edit2->text(), QString::number(width)) << count;
        EXPECT_EQ(Dialog().Edit1->text(), QString::number(count));
        EXPECT_EQ(Root().EmptyCellCount(), count * count);
        // The board shows the root itself, so no child table of user entries survives a rebuild.
        EXPECT_EQ(Form->Board->Table(), &Root());
    }
}

TEST_F(TSpinnerTest, ColumnSpinnerEdgeCases) {
    struct TCase {
        int From;
        TUpDownDirection Direction; // None: set from code to Target
        int Target;
        int Expected;
    };
    // Arrow steps skip 7 in both directions. At 16 going up and at 4 going down the position
    // stays. A target set from code that no grid can take moves on in the direction of the change:
    // 9 → 7 lands on 6 and 9 → 13 lands on 14. Targets past the maximum leave 9 in place.
    const TCase cases[] = {
        {6, TUpDownDirection::Up, 0, 8},     {8, TUpDownDirection::Down, 0, 6},
        {16, TUpDownDirection::Up, 0, 16},   {4, TUpDownDirection::Down, 0, 4},
        {9, TUpDownDirection::None, 7, 6},   {9, TUpDownDirection::None, 13, 14},
        {9, TUpDownDirection::None, 17, 9},  {9, TUpDownDirection::None, 20, 9},
        {16, TUpDownDirection::Down, 0, 15},
    };
    TUpDown& columns = *Dialog().udColCount;
    for (const TCase& c : cases) {
        columns.SetPosition(c.From);
        ASSERT_EQ(columns.Position(), c.From);
        if (c.Direction == TUpDownDirection::Up)
            columns.StepUp();
        else if (c.Direction == TUpDownDirection::Down)
            columns.StepDown();
        else
            columns.SetPosition(c.Target);
        EXPECT_EQ(columns.Position(), c.Expected) << "from " << c.From << " to " << c.Target;
        EXPECT_EQ(Root().ColCount(), c.Expected) << "from " << c.From << " to " << c.Target;
    }
}

TEST_F(TSpinnerTest, WidthSpinnerStopsOnlyAtProperDivisors) {
    struct TCase {
        int ColCount;
        std::vector<int> Widths;
    };
    // The widths are the divisors of the column count other than 1 and the count itself: 12 gives
    // 2, 3, 4 and 6.
    const TCase cases[] = {{9, {3}},     {12, {2, 3, 4, 6}}, {16, {2, 4, 8}},
                           {15, {3, 5}}, {4, {2}},           {10, {2, 5}}};
    TUpDown& widths = *Dialog().udInsideTableWidth;
    for (const TCase& c : cases) {
        Dialog().udColCount->SetPosition(c.ColCount);
        ASSERT_EQ(Dialog().udColCount->Position(), c.ColCount);
        // Walking down first reaches the smallest width, so the walk up then lists every stop.
        Walk(widths, TUpDownDirection::Down);
        const std::vector<int> up = Walk(widths, TUpDownDirection::Up);
        EXPECT_EQ(up, c.Widths) << c.ColCount;
        EXPECT_EQ(Root().InsideTableWidth(), c.Widths.back()) << c.ColCount;
        const std::vector<int> down = Walk(widths, TUpDownDirection::Down);
        EXPECT_EQ(down, std::vector<int>(c.Widths.rbegin(), c.Widths.rend())) << c.ColCount;
        EXPECT_EQ(Root().InsideTableWidth(), c.Widths.front()) << c.ColCount;
        EXPECT_EQ(Root().ColCount(), c.ColCount);
    }
}

TEST_F(TSpinnerTest, RefusedStepLeavesThePuzzleOnTheBoard) {
    struct TCase {
        int ColCount;
        TUpDown* Spinner;
        TUpDownDirection Direction;
    };
    // 16 and 4 are the column spinner's ends. With 9 columns, 3 is the only width, so both width
    // steps are refused.
    const TCase cases[] = {{16, Dialog().udColCount, TUpDownDirection::Up},
                           {4, Dialog().udColCount, TUpDownDirection::Down},
                           {9, Dialog().udInsideTableWidth, TUpDownDirection::Up},
                           {9, Dialog().udInsideTableWidth, TUpDownDirection::Down}};
    for (const TCase& c : cases) {
        Dialog().udColCount->SetPosition(c.ColCount);
        // A child table with one user entry is put on the board; a refused step must neither
        // rebuild the grid nor drop the child.
        TSU99Table& work = TSU99Table::CreateChild(Form->Board->RootTable());
        work.GetCell(3, 2)->SetValue(4);
        Form->Board->SetTable(&work);
        const int position = c.Spinner->Position();

        c.Direction == TUpDownDirection::Up ? c.Spinner->StepUp() : c.Spinner->StepDown();
        EXPECT_EQ(c.Spinner->Position(), position) << c.ColCount;
        EXPECT_EQ(Form->Board->Table(), &work) << c.ColCount;
        EXPECT_EQ(work.GetCell(3, 2)->GetValue(), 4) << c.ColCount;
    }
}

// The arrow keys over a size field and the mouse wheel over a field or its
// spinner step as the arrow buttons do: the change check skips the sizes a
// grid cannot take, and each accepted one reaches the board.
TEST_F(TSpinnerTest, ArrowKeysAndWheelGoThroughTheChangeCheck) {
    TfmNewPuzzle& d = Dialog();
    // The helpers return closures, so each case holds its input as a std::function run after From
    // is set.
    auto key = [](QWidget* ATarget, Qt::Key AKey) { return [=] { QTest::keyClick(ATarget, AKey); }; };
    auto wheel = [](QWidget* ATarget, int AAngle) {
        return [=] {
            const QPointF at(2, 2);
            // A vertical angle delta of 120 is one notch, Qt's usual wheel step.
            QWheelEvent event(at, ATarget->mapToGlobal(at), QPoint(), QPoint(0, AAngle), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(ATarget, &event);
        };
    };
    struct TCase {
        const char* Name;
        int From;
        std::function<void()> Input;
        int ColCount;
    };
    // In order: the half notch is kept until the next one completes it.
    const TCase cases[] = {
        {"up key skips 7", 6, key(d.Edit1, Qt::Key_Up), 8},
        {"down key skips 11", 12, key(d.Edit1, Qt::Key_Down), 10},
        {"down key at the minimum", 4, key(d.Edit1, Qt::Key_Down), 4},
        {"up key refuses 17", 16, key(d.Edit1, Qt::Key_Up), 16},
        {"another key", 9, key(d.Edit1, Qt::Key_PageUp), 9},
        {"wheel up over the field", 9, wheel(d.Edit1, 120), 10},
        {"wheel down over the spinner skips 13", 14, wheel(d.udColCount, -120), 12},
        {"wheel over an arrow button", 9, wheel(d.udColCount->btUp, 120), 10},
        {"two notches", 8, wheel(d.Edit1, 240), 10},
        {"half a notch", 9, wheel(d.Edit1, 60), 9},
        {"the other half", 9, wheel(d.Edit1, 60), 10},
    };
    // Each case sets From first. Only the leftover half notch carries over into the next case.
    for (const TCase& c : cases) {
        d.udColCount->SetPosition(c.From);
        ASSERT_EQ(d.udColCount->Position(), c.From) << c.Name;
        c.Input();
        EXPECT_EQ(d.udColCount->Position(), c.ColCount) << c.Name;
        EXPECT_EQ(d.Edit1->text(), QString::number(c.ColCount)) << c.Name;
        EXPECT_EQ(Root().ColCount(), c.ColCount) << c.Name;
    }

    // The width field: with 12 columns it steps 3, 4, 6 and stays at 6.
    d.udColCount->SetPosition(12);
    // Setting 12 columns resets the width to its default 3, so the first Up lands on 4 and the
    // third finds no larger width.
    for (const int expected : {4, 6, 6}) {
        QTest::keyClick(d.Edit2, Qt::Key_Up);
        EXPECT_EQ(d.udInsideTableWidth->Position(), expected);
        EXPECT_EQ(Root().InsideTableWidth(), expected);
    }
}
