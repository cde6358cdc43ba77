// The new puzzle dialog's loop: generation, Stop, clicks while it runs, and
// the download path.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "AppFixture.h"
#include "PuzzleFixtures.h"
#include "TestHttpServer.h"
#include "app/Language.h"
#include "app/PuzzleDownload.h"
#include "app/uNewPuzzle.h"
#include "app/uStop.h"
#include "board/TSudoku9x9.h"
#include "generator/RandomSource.h"

namespace {

// One attempt as the poll timer saw it: its number and the solution table's level at that moment.
struct TAttempt {
    int Number;
    int Level;
};

} // namespace

// Every test here runs in English on a 4 x 4 board with download off. The random source gets a
// fixed seed, so the generated puzzles repeat from run to run.
class TNewPuzzleTest : public TAppTest {
protected:
    void SetUp() override {
        TAppTest::SetUp();
        Form->ApplyLanguage(LanguageEnglish);
        Dialog().cbDownloadUpload->setChecked(false);
        Dialog().udColCount->SetPosition(4);
        Dialog().Random = std::make_unique<TRandomSource>(20260101);
        // Runs at every pass of pending events, which inside the loop means
        // before each generation and after each attempt.
        QObject::connect(&Poll, &QTimer::timeout, [this] {
            // Records an attempt only when the count changes, so many passes during one attempt
            // add a single entry, with the level read right after that attempt.
            if (Dialog().AttemptCount != LastSeen) {
                LastSeen = Dialog().AttemptCount;
                Attempts.push_back({LastSeen, Form->SolutionTable->Level()});
            }
            // StopShown stays true once the stop window was seen visible during any pass.
            StopShown = StopShown || Form->fmStop->isVisible();
            if (DuringLoop) DuringLoop(Dialog().AttemptCount);
        });
        // An interval of 0 makes the timer fire whenever the event loop runs, which is how the
        // loop inside NewPuzzle gets watched.
        Poll.start(0);
    }

    TfmNewPuzzle& Dialog() { return *Form->fmNewPuzzle; }

    // The board shows the last attempt's puzzle in the root's first child,
    // and the main window its level.
    void ExpectPuzzleShown() {
        // The board must show the root's first child, equal in masks to the root. The root must be
        // partly filled, with more than zero but fewer than all of its cells empty.
        TSU99Table& root = Form->Board->RootTable();
        ASSERT_GE(root.ChildCount(), 1);
        EXPECT_EQ(Form->Board->Table(), root.GetChild(0));
        EXPECT_EQ(Masks(*root.GetChild(0)), Masks(root));
        const int cells = root.ColCount() * root.RowCount();
        EXPECT_GT(root.EmptyCellCount(), 0);
        EXPECT_LT(root.EmptyCellCount(), cells);
        const TSU99Table& solution = *Form->SolutionTable;
        EXPECT_TRUE(solution.IsSolved(true));
        // Every given agrees with the rated solution.
        for (int x = 0; x < root.ColCount(); ++x) {
            for (int y = 0; y < root.RowCount(); ++y) {
                // Only cells with a value, where GetBinValue is non-zero, are compared with the
                // solution.
                if (root.GetCell(x, y)->GetBinValue() != 0 && solution.IsSolved(false)) {
                    EXPECT_EQ(root.GetCell(x, y)->GetValue(), solution.GetCell(x, y)->GetValue());
                }
            }
        }
        // The level label must name the solution's level in the current language, so a language
        // switch during the loop shows up here.
        EXPECT_EQ(Form->lbLevel->text(), LevelName(Form->CurrentLanguage, solution.Level()));
        EXPECT_FALSE(Form->lbLevel->isHidden());
        EXPECT_FALSE(Form->lbLevelCaption->isHidden());
        EXPECT_TRUE(Form->btSolution->isEnabled() && !Form->btSolution->isHidden());
        EXPECT_TRUE(Form->btPrint->isEnabled() && !Form->btPrint->isHidden());
        ExpectLoopOver();
    }

    // After any loop: it is not running, the stop window is closed and no override cursor is left
    // set.
    void ExpectLoopOver() {
        EXPECT_FALSE(Dialog().Running());
        EXPECT_FALSE(Form->fmStop->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    QTimer Poll;
    int LastSeen = 0;
    std::vector<TAttempt> Attempts;
    bool StopShown = false;
    std::function<void(int AAttempts)> DuringLoop;
};

// Level 0 is asked for: every attempt but the last had another level, and the loop stopped on the
// first match. The size of Attempts equal to AttemptCount shows the poll saw each attempt.
TEST_F(TNewPuzzleTest, LoopEndsWithThePuzzleOfTheLevelAskedFor) {
    Dialog().NewPuzzle(0);
    ExpectPuzzleShown();
    EXPECT_EQ(Form->SolutionTable->Level(), 0);
    ASSERT_EQ(static_cast<int>(Attempts.size()), Dialog().AttemptCount);
    for (size_t i = 0; i + 1 < Attempts.size(); ++i)
        EXPECT_NE(Attempts[i].Level, 0) << "attempt " << i + 1;
    EXPECT_TRUE(StopShown);
    EXPECT_TRUE(Boxes.empty());
}

TEST_F(TNewPuzzleTest, StopEndsTheLoopAfterTheCurrentAttempt) {
    // Evil never comes out on 4 x 4: only Stop ends these loops.
    for (int stopAfter : {0, 1, 3}) {
        // Reset for each round, so the new loop's attempts are recorded from their first.
        LastSeen = 0;
        Attempts.clear();
        DuringLoop = [this, stopAfter](int AAttempts) {
            if (AAttempts >= stopAfter) Form->fmStop->btStop->click();
        };
        Dialog().NewPuzzle(3);
        EXPECT_EQ(Dialog().AttemptCount, std::max(stopAfter, 1)) << "stop after " << stopAfter;
        ExpectPuzzleShown();
        EXPECT_TRUE(Form->StopRequested);
    }
}

// Closing at attempt 2 must end the loop with two attempts. The Stop at 5 only keeps the test from
// running forever if the close is ignored.
TEST_F(TNewPuzzleTest, ClosingTheDialogEndsTheLoop) {
    DuringLoop = [this](int AAttempts) {
        if (AAttempts == 2) Dialog().btCloseNewPuzzle->click();
        if (AAttempts == 5) Form->fmStop->btStop->click(); // ends a loop the close missed
    };
    Dialog().NewPuzzle(3);
    EXPECT_EQ(Dialog().AttemptCount, 2);
    ExpectPuzzleShown();
}

// At attempt 1 three things happen: an Easy click is queued, the language switches to French and
// the column count is stepped up. Stop comes at attempt 3.
TEST_F(TNewPuzzleTest, ClicksWhileTheLoopRunsAreSafe) {
    bool clicked = false;
    DuringLoop = [this, &clicked](int AAttempts) {
        if (AAttempts == 1 && !clicked) {
            clicked = true;
            // Ignored: the loop goes on for Evil. Clicked from a timer of its
            // own so that a loop it might start is watched like the first.
            QTimer::singleShot(0, &Dialog(), [this] { Dialog().btNewEasy->click(); });
            Form->meFrench->trigger();
            Dialog().udColCount->StepUp(); // 4 -> 6, from the next attempt on
        }
        if (AAttempts == 3) Form->fmStop->btStop->click();
    };
    Dialog().NewPuzzle(3);
    // One loop of three attempts, no loop started inside it.
    std::vector<int> numbers;
    for (const TAttempt& attempt : Attempts)
        numbers.push_back(attempt.Number);
    // Numbers 1, 2, 3 in one run show that no second loop started and recorded its own attempts.
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Form->Board->RootTable().ColCount(), 6);
    EXPECT_EQ(Form->CurrentLanguage, LanguageFrench);
    ExpectPuzzleShown();
    EXPECT_TRUE(Boxes.empty());
}

// For each language, lines[n] is the stop window's text at the first pass after attempt n. For
// example, after attempt 2 it must read "Attempts: 2, last level: " with the name of
// Attempts[1].Level.
TEST_F(TNewPuzzleTest, StopWindowCountsTheAttemptsAndNamesTheLastLevel) {
    const struct {
        uint8_t Language;
        const char* Format;
    } languages[] = {{LanguageEnglish, "Attempts: %1, last level: %2"},
                     {LanguageFrench, "Essais : %1, dernier niveau : %2"}};
    for (const auto& language : languages) {
        Form->ApplyLanguage(language.Language);
        LastSeen = 0;
        Attempts.clear();
        std::vector<QString> lines;
        DuringLoop = [this, &lines](int AAttempts) {
            if (static_cast<int>(lines.size()) == AAttempts)
                lines.push_back(Form->fmStop->lbAttempts->text());
            if (AAttempts == 3) Form->fmStop->btStop->click();
        };
        Dialog().NewPuzzle(3); // never on 4 x 4: Stop ends it
        // Four lines are expected, for counts 0, 1, 2 and 3; the Stop at 3 stops further attempts.
        ASSERT_EQ(lines.size(), 4u);
        ASSERT_EQ(Attempts.size(), 3u);
        // Nothing before the first attempt, not even the last loop's count.
        EXPECT_EQ(lines[0], "");
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(lines[i], QString::fromUtf8(language.Format)
                                    .arg(i)
                                    .arg(LevelName(language.Language, Attempts[i - 1].Level)));
    }
}

// SetUp left the box unchecked, so the clicks check, uncheck and check it. Each state shows just
// one of the two notes.
TEST_F(TNewPuzzleTest, DownloadBoxSwapsTheTwoNotes) {
    for (bool checked : {true, false, true}) {
        Dialog().cbDownloadUpload->click();
        EXPECT_EQ(Dialog().cbDownloadUpload->isChecked(), checked);
        EXPECT_EQ(Dialog().lbInternetConnection->isHidden(), !checked);
        EXPECT_EQ(Dialog().lbTimeWarning->isHidden(), checked);
    }
}

// Points the settings at a local test HTTP server and turns download on, so the level buttons
// fetch instead of generating.
class TNewPuzzleDownloadTest : public TNewPuzzleTest {
protected:
    void SetUp() override {
        TNewPuzzleTest::SetUp();
        ASSERT_TRUE(Server.IsListening());
        // Writes through a separate QSettings object on the same ini file the fixture uses.
        QSettings(SettingsFile(), QSettings::IniFormat).setValue("PuzzleServerBaseURL", Server.BaseUrl());
        Dialog().cbDownloadUpload->setChecked(true);
    }

    TTestHttpServer Server;
};

// The server answers with the mask string of the 4 x 4 puzzle plus two more values. Level 2 on 4
// columns gives one request with l=2 and c=4, and a single attempt with no stop window.
TEST_F(TNewPuzzleDownloadTest, OneRequestPerLevelButtonAndTheProgramsOwnRating) {
    TSU99Table puzzle;
    FillPuzzle4(puzzle);
    puzzle.GetCell(1, 0)->SetValue(2);
    puzzle.GetCell(2, 3)->SetValue(2);
    Server.Answer(200, "OK", QByteArray::fromStdString(puzzle.GetMaskString()));

    Dialog().NewPuzzle(2);
    ASSERT_EQ(Server.Requests().size(), 1u);
    EXPECT_EQ(Server.Requests()[0].Target, "/inc/getsudoku.php?l=2&c=4");
    EXPECT_EQ(Dialog().AttemptCount, 1);
    EXPECT_EQ(Masks(Form->Board->RootTable()), Masks(puzzle));
    ExpectPuzzleShown();
    EXPECT_FALSE(StopShown);
}

// With the server stalled and a time-out of 300 ms, the error must give 0.3 seconds in the user's
// language. Each language round expects exactly one error box.
TEST_F(TNewPuzzleDownloadTest, StalledServerIsReportedInTheUsersLanguage) {
    Server.Stall();
    SetDownloadTimeout(300);
    const struct {
        uint8_t Language;
        const char* Text;
    } languages[] = {{LanguageEnglish, "The puzzle server did not answer within 0.3 seconds. ("},
                     {LanguageFrench, "Le serveur de grilles n'a pas répondu en 0.3 secondes. ("}};
    for (const auto& language : languages) {
        Boxes.clear();
        Form->ApplyLanguage(language.Language);
        Dialog().btNewEasy->click();
        EXPECT_EQ(Boxes.size(), 1u);
        // Skips the checks on Boxes[0], which would index an empty vector.
        if (Boxes.empty()) continue; // and the time-out goes back below
        EXPECT_EQ(Boxes[0].Kind, TMessageKind::Error);
        EXPECT_TRUE(Boxes[0].Text.startsWith(QString::fromUtf8(language.Text)))
            << Boxes[0].Text.toStdString();
        ExpectLoopOver();
    }
    // The time-out is set to 0 again after both languages.
    SetDownloadTimeout(0);
}

// A user's game is set up first. Each failing download must leave the board on the same work
// table, with root and work masks unchanged and no level shown.
TEST_F(TNewPuzzleDownloadTest, FailedDownloadKeepsTheUsersGrid) {
    TSU99Table& root = Form->Board->RootTable();
    FillPuzzle4(root);
    TSU99Table& work = TSU99Table::CreateChild(root);
    work.GetCell(1, 0)->SetValue(2);
    Form->Board->SetTable(&work);
    const std::vector<uint16_t> rootBefore = Masks(root);
    const std::vector<uint16_t> workBefore = Masks(work);

    struct TCase {
        const char* Name;
        std::function<void()> Prepare;
        size_t ErrorBoxes;
        size_t DownloadBoxes;
    };
    // The expected boxes per case: an empty reply gives only a download box; a bad mask string
    // gives an error box and a download box; a 500 reply or a closed port gives only an error box.
    const TCase cases[] = {
        {"empty reply", [this] { Server.Answer(200, "OK", ""); }, 0, 1},
        {"not a mask string", [this] { Server.Answer(200, "OK", "00Z1"); }, 1, 1},
        {"server error", [this] { Server.Answer(500, "Internal Server Error", "oops"); }, 1, 0},
        {"nobody listening",
         [this] {
             // Rewrites the base URL to a port nobody listens on; the setting stays in effect
             // after this last case.
             QSettings(SettingsFile(), QSettings::IniFormat)
                 .setValue("PuzzleServerBaseURL",
                           QString("http://127.0.0.1:%1/").arg(TTestHttpServer::FreedPort()));
         },
         1, 0},
    };
    for (const TCase& c : cases) {
        Boxes.clear();
        DownloadBoxes.clear();
        c.Prepare();
        Dialog().btNewMedium->click();
        EXPECT_EQ(Boxes.size(), c.ErrorBoxes) << c.Name;
        EXPECT_EQ(DownloadBoxes.size(), c.DownloadBoxes) << c.Name;
        // Checks the kind only when a box was captured, so an empty Boxes is never indexed.
        if (!Boxes.empty()) {
            EXPECT_EQ(Boxes[0].Kind, TMessageKind::Error) << c.Name;
        }
        EXPECT_EQ(Form->Board->Table(), &work) << c.Name;
        EXPECT_EQ(Masks(work), workBefore) << c.Name;
        EXPECT_EQ(Masks(root), rootBefore) << c.Name;
        EXPECT_TRUE(Form->lbLevel->isHidden()) << c.Name;
        ExpectLoopOver();
    }
}
