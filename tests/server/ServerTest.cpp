/*
 * Drives the server binary through fill, stats, import and serve against an SQLite bank in each
 * test's temporary folder. Requests come both from the desktop program's download code and from
 * raw HTTP through Fetch. ServedCounts then reads the bank back, keyed by mask, to show what was
 * stored and how often each puzzle went out. The cases cover serving order, empty shelves, stock
 * and on-demand making, input checks for HTTP and import, and a bank broken under a running
 * server.
 */
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <set>

#include "BankContents.h"
#include "ServerProcess.h"
#include "app/PuzzleDownload.h"
#include "model/Table.h"

namespace {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QString Bank() const { return FDir.filePath("bank.sqlite"); }
    // The --database option goes after the command's own arguments.
    QStringList WithBank(QStringList AArgs) const { return AArgs << "--database" << Bank(); }

    void Fill(int ASize, const char* ALevel, int ACount) {
        const TCommandRun run =
            RunServerCommand(WithBank({"fill", "--size", QString::number(ASize), "--level", ALevel, "--count",
                                       QString::number(ACount)}));
        ASSERT_EQ(run.Status, 0) << run.Err.toStdString();
    }

    // serve takes a --database that is there already; import makes it.
    void CreateEmptyBank() { ASSERT_EQ(RunServerCommand(WithBank({"import"})).Status, 0); }

    QTemporaryDir FDir;
    QNetworkAccessManager FManager;
};

TEST_F(ServerTest, FilledBankServesThePuzzleThatTheDesktopDownloadLays) {
    Fill(9, "easy", 3);
    // ServedCounts maps each stored puzzle's mask string to its served count; three puzzles, none
    // served yet.
    const std::map<QString, qint64> bank = ServedCounts(Bank());
    ASSERT_EQ(bank.size(), 3u);
    const TCommandRun stats = RunServerCommand(WithBank({"stats"}));
    EXPECT_EQ(stats.Status, 0);
    // Columns as read here: size, square size, level, stored count, then 3 again, since none has
    // gone out.
    EXPECT_TRUE(stats.Out.contains(QRegularExpression("9x9 +3x3 +Easy +3 +3\n"))) << stats.Out.toStdString();

    TServeProcess server(WithBank({"--stock", "0"}));
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    TSU99Table root;
    // Level 0 from the test server; the mask the download puts into the table must be one of the
    // bank's puzzles.
    ASSERT_EQ(DownloadPuzzle(root, 0, server.BaseUrl(), "none", "time-out %1", nullptr), TDownloadResult::Loaded);
    const QString laid = QString::fromStdString(root.GetMaskString());
    EXPECT_EQ(bank.count(laid), 1u) << laid.toStdString();
    // That download alone raises that puzzle's count to 1.
    EXPECT_EQ(ServedCounts(Bank()).at(laid), 1);
    // The log line carries method, target, status and the reply's byte count, 324 for a 9x9
    // puzzle.
    EXPECT_TRUE(server.Log().contains("GET /inc/getsudoku.php?l=0&c=9 200 324"));
}

TEST_F(ServerTest, EmptyBankGivesTheEmptyReplyAndTheNoPuzzleBox) {
    CreateEmptyBank();
    TServeProcess server(WithBank({"--stock", "0"}));
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    std::vector<QString> boxes;
    // The message box is replaced so its text is recorded, not shown; it is reset right after so
    // later tests get the normal box.
    SetDownloadMessageBox([&](TDownloadMessage, QWidget*, const QString& AText) { boxes.push_back(AText); });
    TSU99Table root;
    EXPECT_EQ(DownloadPuzzle(root, 2, server.BaseUrl(), "no puzzle here", "time-out %1", nullptr),
              TDownloadResult::NoPuzzle);
    SetDownloadMessageBox({});
    EXPECT_EQ(boxes, std::vector<QString>{"no puzzle here"});
    // A 200 with an empty body is the reply that the download turns into NoPuzzle.
    const THttpResult reply = Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=2&c=9");
    EXPECT_EQ(reply.Status, 200);
    EXPECT_TRUE(reply.Body.isEmpty());
}

TEST_F(ServerTest, StockFillsAnEmptyBankWhileServing) {
    CreateEmptyBank();
    TServeProcess server(WithBank({"--stock", "1"}));
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    // The stock's thread runs at the lowest priority: on a busy machine it
    // may wait a while for a free processor.
    QByteArray puzzle;
    // Polls up to 600 times, 100 ms apart, about a minute plus request time, while the stock
    // thread makes the first puzzle.
    for (int poll = 0; poll < 600 && puzzle.isEmpty(); ++poll) {
        puzzle = Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=9").Body;
        if (puzzle.isEmpty()) QThread::msleep(100);
    }
    EXPECT_EQ(puzzle.size(), 324);
    // The puzzle served was stored in the bank first.
    EXPECT_EQ(ServedCounts(Bank()).count(QString::fromLatin1(puzzle)), 1u);
}

// The desktop program's own server: an empty shelf gets its puzzle made for
// the request (10x10 is not in stock), stored and counted as served; a pair
// generation cannot reach (16x16 Easy) gets the empty reply once the budget
// is spent.
TEST_F(ServerTest, MakeOnDemandFillsAnEmptyShelfForTheRequest) {
    CreateEmptyBank();
    TServeProcess server(WithBank({"--stock", "0", "--make-on-demand", "4"}));
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    const THttpResult made = Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=10");
    EXPECT_EQ(made.Status, 200);
    // Four bytes per cell: 4 * 10 * 10 = 400 bytes.
    ASSERT_EQ(made.Body.size(), 4 * 10 * 10);
    // The made puzzle is stored and counted as served once.
    EXPECT_EQ(ServedCounts(Bank()).at(QString::fromLatin1(made.Body)), 1);
    const THttpResult none = Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=16");
    EXPECT_EQ(none.Status, 200);
    EXPECT_TRUE(none.Body.isEmpty());
    // Bad requests are refused as before, without any making.
    EXPECT_EQ(Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=4&c=9").Status, 400);
}

TEST_F(ServerTest, ExitOnStdinEofEndsTheServerWhenItsInputCloses) {
    CreateEmptyBank();
    TServeProcess server(WithBank({"--stock", "1", "--exit-on-stdin-eof"}));
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    server.CloseInput();
    // WaitForExit returns 0 only for a normal exit with status 0 within 5 s; a timeout or a crash
    // gives -1.
    EXPECT_EQ(server.WaitForExit(5000), 0);
}

TEST_F(ServerTest, EveryPuzzleIsServedOnceBeforeAnyIsServedAgain) {
    Fill(4, "easy", 3);
    TServeProcess server(WithBank({"--stock", "0"}));
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    std::vector<QByteArray> served;
    // Seven requests over three puzzles: two full rounds, then the first puzzle of a third round.
    for (int i = 0; i < 7; ++i)
        served.push_back(Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=4").Body);
    for (int round = 0; round < 2; ++round) {
        // Requests 0 to 2 and 3 to 5 must each hold three different, non-empty puzzles.
        const std::set<QByteArray> distinct(served.begin() + 3 * round, served.begin() + 3 * round + 3);
        EXPECT_EQ(distinct.size(), 3u) << "round " << round;
        EXPECT_EQ(distinct.count(""), 0u);
    }
    // The least served again, oldest first among equals: the first of the first round.
    EXPECT_EQ(served[6], served[0]);
    std::multiset<qint64> counts;
    for (const auto& [mask, count] : ServedCounts(Bank()))
        counts.insert(count);
    // Counts after seven: one puzzle went out 3 times and two went out twice.
    EXPECT_EQ(counts, (std::multiset<qint64>{2, 2, 3}));
}

TEST_F(ServerTest, BadRequestsGetAReasonAndTheServerGoesOnServing) {
    Fill(4, "easy", 1);
    TServeProcess server(WithBank({"--stock", "0"}));
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    struct TCase {
        QByteArray Method;
        QString Target;
        int Status;
        const char* Reason;
    };
    // 5000 bytes of padding push the request past the 4096-byte limit.
    const QString longTail = QString(5000, 'x');
    // Notes on some cases: c=7 is within 4 to 16 but has no squares; %2B decodes to "+9", which is
    // refused; 99999999999 is far past the range; an empty target is the bare root path.
    const TCase cases[] = {
        {"GET", "inc/getsudoku.php?c=9", 400, "missing parameter l\n"},
        {"GET", "inc/getsudoku.php?l=1", 400, "missing parameter c\n"},
        {"GET", "inc/getsudoku.php?l=1&l=2&c=9", 400, "parameter l given more than once\n"},
        {"GET", "inc/getsudoku.php?l=1&c=9&c=9", 400, "parameter c given more than once\n"},
        {"GET", "inc/getsudoku.php?l=4&c=9", 400, "parameter l must be a number from 0 to 3\n"},
        {"GET", "inc/getsudoku.php?l=-1&c=9", 400, "parameter l must be a number from 0 to 3\n"},
        {"GET", "inc/getsudoku.php?l=1&c=3", 400, "parameter c must be a number from 4 to 16\n"},
        {"GET", "inc/getsudoku.php?l=1&c=17", 400, "parameter c must be a number from 4 to 16\n"},
        {"GET", "inc/getsudoku.php?l=one&c=9", 400, "parameter l must be a number from 0 to 3\n"},
        {"GET", "inc/getsudoku.php?l=1&c=9x", 400, "parameter c must be a number from 4 to 16\n"},
        {"GET", "inc/getsudoku.php?l=1&c=%2B9", 400, "parameter c must be a number from 4 to 16\n"},
        {"GET", "inc/getsudoku.php?l=1&c=99999999999", 400, "parameter c must be a number from 4 to 16\n"},
        {"GET", "inc/getsudoku.php?l=1&c=7", 400, "no grid of 7 columns has squares\n"},
        {"GET", "inc/getsudoku.php?l=1&c=9&pad=" + longTail, 400, "request too long: at most 4096 bytes\n"},
        {"GET", "inc/other.php?l=1&c=9", 404, "no such page\n"},
        {"GET", "", 404, "no such page\n"},
        {"POST", "inc/getsudoku.php?l=0&c=4", 405, "only GET is answered here\n"},
        {"PUT", "inc/getsudoku.php?l=0&c=4", 405, "only GET is answered here\n"},
        {"DELETE", "inc/getsudoku.php?l=0&c=4", 405, "only GET is answered here\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE((c.Method + ' ' + c.Target.left(60)).toStdString());
        const THttpResult reply = Fetch(FManager, server.BaseUrl() + c.Target, c.Method);
        EXPECT_EQ(reply.Status, c.Status);
        EXPECT_EQ(reply.Body, c.Reason);
    }
    // A body far beyond any request of ours is not read to its end.
    const THttpResult flood =
        Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=4", "POST", QByteArray(4 << 20, 'x'));
    EXPECT_EQ(flood.Status, 413);
    // The server must still serve normally after the bad requests and the flood.
    const THttpResult good = Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=4");
    EXPECT_EQ(good.Status, 200);
    EXPECT_EQ(good.Body.size(), 4 * 4 * 4);
    EXPECT_TRUE(server.IsRunning());
}

TEST_F(ServerTest, BrokenBankGivesAServerErrorWithoutDetailsAndTheServerStays) {
    Fill(4, "easy", 1);
    TServeProcess server(WithBank({"--stock", "0"}));
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    {
        // A separate named connection drops the table under the running server; the block ends the
        // handle before removeDatabase.
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", "breaker");
        database.setDatabaseName(Bank());
        ASSERT_TRUE(database.open());
        QSqlQuery(database).exec("DROP TABLE puzzles");
    }
    QSqlDatabase::removeDatabase("breaker");
    // Two requests show that the failure repeats on each request rather than stopping the server.
    for (int i = 0; i < 2; ++i) {
        const THttpResult reply = Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=4");
        EXPECT_EQ(reply.Status, 503);
        // The client gets no detail; the reason appears only in the server's log.
        EXPECT_EQ(reply.Body, "server error\n");
    }
    EXPECT_TRUE(server.IsRunning());
    EXPECT_TRUE(server.Log().contains("error: cannot take a puzzle from the bank"));
}

TEST_F(ServerTest, ImportStoresRatedLinesAndRefusesTheRestWithLineNumbers) {
    QProcess cli;
    // Seed 7 makes the two 6x6 Easy puzzles the same on every run.
    cli.start(ZENDRIK_CLI,
              {"generate", "--size", "6", "--level", "easy", "--count", "2", "--seed", "7", "--json"});
    ASSERT_TRUE(cli.waitForFinished(60000));
    const QList<QByteArray> good = cli.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(good.size(), 2);
    QByteArray wrongLevel = good[0];
    // The same puzzle, now claiming level 3.
    wrongLevel.replace("\"level\":0", "\"level\":3");
    QByteArray wrongSolution = good[1];
    // 12 is the length of "solution":", so solutionAt is the first digit of the solution, switched
    // between 1 and 2.
    const qsizetype solutionAt = wrongSolution.indexOf("\"solution\":\"") + 12;
    wrongSolution[solutionAt] = wrongSolution[solutionAt] == '1' ? '2' : '1';
    const QByteArray empty6 = QByteArray(36, '.');
    const QByteArray repeated = "11" + QByteArray(34, '.');
    const QByteArray input = good[0] + "\n" +                                               // 1
                             "{\"size\":6,\"level\":0,\"puzzle\":\"" + empty6 + "\"}\n" +   // 2
                             "not json\n" +                                                 // 3
                             wrongLevel + "\n" +                                            // 4
                             "\n" +                                                         // 5
                             "{\"size\":6,\"level\":0,\"puzzle\":\"" + repeated + "\"}\n" + // 6
                             "{\"size\":9,\"level\":0,\"puzzle\":\"" + empty6 + "\"}\n" +   // 7
                             "{\"size\":6,\"level\":0,\"mask\":\"00ZZ\"}\n" +               // 8
                             "{\"level\":0,\"puzzle\":\"" + empty6 + "\"}\n" +              // 9
                             wrongSolution + "\n" +                                         // 10
                             good[1] + "\n" +                                               // 11
                             good[0] + "\n" +                                               // 12
                             "{\"size\":4,\"level\":0,\"puzzle\":\"12....34........\"}\n";  // 13
    const TCommandRun run = RunServerCommand(WithBank({"import"}), input);
    // Exit status 1 because at least one line was refused, even though two were stored.
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Out, "stored 2, already in the bank 1, refused 9\n");
    const QStringList expected = {
        "line 2: refused: the puzzle has more than one solution",
        "line 3: refused: not JSON: ",
        "line 4: refused: the puzzle rates level 0, not 3",
        "line 6: refused: the givens repeat a value in a row, column or square",
        "line 7: refused: the puzzle has 6 columns, not 9",
        "line 8: refused: \"mask\": ",
        "line 9: refused: \"size\" must be a whole number from 4 to 16",
        "line 10: refused: \"solution\" is not the puzzle's solution",
        "line 13: refused: the puzzle has no solution",
    };
    const QStringList lines = run.Err.trimmed().split('\n');
    ASSERT_EQ(lines.size(), expected.size()) << run.Err.toStdString();
    // startsWith because some reasons go on with the parser's own detail.
    for (qsizetype i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(lines[i].startsWith(expected[i])) << lines[i].toStdString();
    EXPECT_EQ(ServedCounts(Bank()).size(), 2u);
}

TEST_F(ServerTest, FillOfAnUnreachablePairStopsAtItsLimitWithAFailure) {
    const TCommandRun run = RunServerCommand(
        WithBank({"fill", "--size", "16", "--level", "easy", "--count", "1", "--max-attempts", "1"}));
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Err.contains("no 16x16 Easy (squares 4 wide) puzzle came out within 1 attempts"))
        << run.Err.toStdString();
    EXPECT_TRUE(run.Err.contains("out of practical reach"));
    // The failed fill stores nothing in the bank.
    EXPECT_TRUE(ServedCounts(Bank()).empty());
}

} // namespace
