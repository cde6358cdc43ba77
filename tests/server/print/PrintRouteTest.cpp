// The print request against a real zendrik-server.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "PdfFile.h"
#include "PrintFixtures.h"
#include "ServerProcess.h"
#include "server/print/PageLayout.h"
#include "server/print/PrintPdf.h"

namespace {

// Builds the print request path; AMasks goes into the query exactly as given, so a shortened or
// edited mask string reaches the server unchanged.
QString PrintTarget(int APp, int ALevel, int AColCount, int AWidth, const std::string& AMasks) {
    return QString("inc/sudokuezpdf2p.php?pp=%1&level=%2&colcount=%3&insidetablewidth=%4&possiblebinmasks=%5")
        .arg(APp)
        .arg(ALevel)
        .arg(AColCount)
        .arg(AWidth)
        .arg(QString::fromStdString(AMasks));
}

// The givens of a bank puzzle as pdftotext reads them from its place.
bool LooksLikeGivens(const std::string& AText, int AColCount) {
    // Grids wider than 9 are read as letters A to P, the others as digits 1 to 9; the text must be
    // only such characters and at least eight of them, so an empty place or stray text fails.
    const QString allowed = AColCount > 9 ? "[A-P]" : "[1-9]";
    return QRegularExpression("^" + allowed + "{8,}$").match(QString::fromStdString(AText)).hasMatch();
}

// Waits until the server's log satisfies AReady; a minute is far more than
// any line here needs.
bool WaitForLog(TServeProcess& AServer, const std::function<bool(const QString&)>& AReady) {
    // Returns false once 60 seconds pass without AReady holding; the log is checked again after
    // each 20 ms sleep, so a ready log is seen within about that much.
    const QDeadlineTimer deadline(60000);
    while (!AReady(AServer.Log())) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(); // reads the server's output
        QThread::msleep(20);
    }
    return true;
}

class PrintRoute : public testing::Test {
protected:
    // One bank and one server serve the whole suite, so the tests share its state: the bank's
    // puzzles and a log that grows across tests.
    static void SetUpTestSuite() {
        // Created here and deleted in TearDownTestSuite after the server, so the database outlives
        // the process that uses it.
        Bank = new QTemporaryDir;
        const QString database = Bank->filePath("bank.sqlite");
        // Three 9 x 9 Easy puzzles; none of any other shape or level.
        ASSERT_EQ(
            RunServerCommand({"fill", "--size", "9", "--level", "0", "--count", "3", "--database", database})
                .Status,
            0);
        // And a row no puzzle could come from, as a hand-edited bank might hold.
        const QString connection = "broken row";
        {
            // The handle and query live in the inner block because Qt requires them destroyed
            // before removeDatabase drops the named connection below.
            QSqlDatabase bank = QSqlDatabase::addDatabase("QSQLITE", connection);
            bank.setDatabaseName(database);
            ASSERT_TRUE(bank.open());
            QSqlQuery insert(bank);
            // Size 9, width 3, level 2 and a mask that is not hexadecimal; it is the only level-2
            // row, so a 9 x 9 level-2 print that takes bank puzzles reaches it.
            ASSERT_TRUE(insert.exec("INSERT INTO puzzles (mask, size, width, level, solution) "
                                    "VALUES ('not a mask string', 9, 3, 2, '')"));
        }
        QSqlDatabase::removeDatabase(connection);
        Server = new TServeProcess({"--stock", "0", "--database", database});
        ASSERT_FALSE(Server->BaseUrl().isEmpty());
    }
    static void TearDownTestSuite() {
        delete Server;
        delete Bank;
    }
    // Every request goes to the suite's one server through this fixture's own manager.
    THttpResult Get(const QString& ATarget) { return Fetch(FManager, Server->BaseUrl() + ATarget); }

    static QTemporaryDir* Bank;
    static TServeProcess* Server;
    QNetworkAccessManager FManager;
};
QTemporaryDir* PrintRoute::Bank = nullptr;
TServeProcess* PrintRoute::Server = nullptr;

} // namespace

TEST_F(PrintRoute, AnswersATwoPagePdfWithTheRequestsGivensFirst) {
    const struct {
        int ColCount, Width, Level;
        int BankPuzzles; // of that shape and level
    } shapes[] = {{9, 3, 0, 3}, {6, 2, 1, 0}, {16, 4, 3, 0}};
    const QSizeF page = PaperSize(TPaper::A4);
    for (const auto& shape : shapes)
        for (int pp : {1, 2, 4}) {
            SCOPED_TRACE(testing::Message() << shape.ColCount << "x" << shape.ColCount << " pp " << pp);
            // The blank cells shift with pp, so each page size sends a different puzzle; for
            // example, with pp 1 cell (2, 0) is blank because 2 + 0 + 1 = 3.
            const auto blank = [&](int x, int y) { return (x + 2 * y + pp) % 3 == 0; };
            const THttpResult reply = Get(PrintTarget(pp, shape.Level, shape.ColCount, shape.Width,
                                                      PatternMasks(shape.ColCount, shape.Width, blank)));
            ASSERT_EQ(reply.Status, 200) << reply.Body.toStdString();
            EXPECT_EQ(reply.Header("Content-Type"), "application/pdf");
            EXPECT_EQ(reply.Header("Content-Disposition"), "inline; filename=\"zendrik-sudoku.pdf\"");

            const TPdfFile pdf(reply.Body);
            EXPECT_TRUE(pdf.Info().contains(QRegularExpression("Pages:\\s+2\\n")));
            // The request's own puzzle is expected in the first place, so the test reads places[0]
            // for its givens.
            const std::vector<TPlace> places = PuzzlePlaces(page, pp);
            const std::string givens =
                ReadingOrder(shape.ColCount, shape.Width, [&](int x, int y) { return !blank(x, y); });
            EXPECT_EQ(pdf.TextIn(1, places[0].Grid), givens);
            // The other places hold the bank's puzzles, as many as it has.
            for (int i = 1; i < pp; ++i) {
                const std::string text = pdf.TextIn(1, places[i].Grid);
                if (i <= shape.BankPuzzles)
                    EXPECT_TRUE(LooksLikeGivens(text, shape.ColCount)) << i << ": " << text;
                else
                    EXPECT_EQ(text, "") << i;
            }
        }
}

TEST_F(PrintRoute, NeverRepeatsThePrintedPuzzleFromTheBank) {
    // The bank's three puzzles: the user downloaded one and prints it on a
    // page of four; the other two fill the page, and no puzzle comes twice.
    const THttpResult download = Get("inc/getsudoku.php?l=0&c=9");
    // 324 is 81 cells times four hex digits; the downloaded mask string is sent straight back as
    // the puzzle to print.
    ASSERT_EQ(download.Body.size(), 324);
    const THttpResult reply = Get(PrintTarget(4, 0, 9, 3, download.Body.toStdString()));
    ASSERT_EQ(reply.Status, 200) << reply.Body.toStdString();
    const TPdfFile pdf(reply.Body);
    const std::vector<TPlace> places = PuzzlePlaces(PaperSize(TPaper::A4), 4);
    std::set<std::string> seen;
    // The bank has three puzzles and one is the printed one, so only three places can be filled; a
    // duplicate makes insert return false.
    for (int i = 0; i < 3; ++i) {
        const std::string text = pdf.TextIn(1, places[i].Grid);
        EXPECT_TRUE(LooksLikeGivens(text, 9)) << i << ": " << text;
        EXPECT_TRUE(seen.insert(text).second) << i << ": " << text;
    }
    // The fourth place stays empty rather than taking the printed puzzle a second time.
    EXPECT_EQ(pdf.TextIn(1, places[3].Grid), "");
}

TEST_F(PrintRoute, RefusesBadRequestsWithAOneLineReasonAndKeepsServing) {
    // full has no blank cells; repeated has every cell blank before two cells are set to value 1.
    const std::string full = PatternMasks(9, 3, [](int, int) { return false; });
    std::string repeated = PatternMasks(9, 3, [](int, int) { return true; });
    repeated.replace(0, 4, "0001");
    // Cells are laid out column by column, four digits each, so offset 4 * 9 * 4 is cell 36 = 9 *
    // 4 + 0, column 4 of row 0, the same row as cell (0, 0).
    repeated.replace(4 * 9 * 4, 4, "0001"); // the 1 again at (4, 0)
    const struct {
        QString Target;
        const char* Reason;
    } cases[] = {
        {"inc/sudokuezpdf2p.php?level=0&colcount=9&insidetablewidth=3&possiblebinmasks=" +
             QString::fromStdString(full),
         "missing parameter pp"},
        {PrintTarget(1, 0, 9, 3, full) + "&pp=1", "parameter pp given more than once"},
        {PrintTarget(3, 0, 9, 3, full), "pp must be 1, 2 or 4"},
        {PrintTarget(1, 7, 9, 3, full), "parameter level must be a number from 0 to 3"},
        {PrintTarget(1, 0, 9, 4, full), "insidetablewidth must divide colcount 9"},
        {PrintTarget(1, 0, 9, 3, full.substr(0, 320)),
         "possiblebinmasks must be 324 hexadecimal digits for colcount 9"},
        {PrintTarget(1, 0, 9, 3, "0000" + full.substr(4)), "the cell at column 1, row 1 allows no value"},
        {PrintTarget(1, 0, 9, 3, repeated), "the givens repeat a value: value 1 repeats in row 1"},
    };
    for (const auto& c : cases) {
        const THttpResult reply = Get(c.Target);
        EXPECT_EQ(reply.Status, 400) << c.Reason;
        EXPECT_TRUE(reply.Header("Content-Type").startsWith("text/plain")) << c.Reason;
        EXPECT_EQ(reply.Body.toStdString(), std::string(c.Reason) + "\n");
    }
    // After eight refusals the same server still prints a valid puzzle.
    EXPECT_EQ(Get(PrintTarget(1, 0, 9, 3, full)).Status, 200);
}

TEST_F(PrintRoute, AClientThatLeavesDuringTheDrawingHarmsNoOne) {
    // The server reads each request, then sees its client gone before the
    // PDF is drawn, and must neither write to the gone socket nor stop.
    const QUrl url(Server->BaseUrl());
    // Odd columns are blank; no bank puzzle is 16 x 16 at level 2, so this query string appears in
    // the log only through these requests.
    const QString target = PrintTarget(4, 2, 16, 4, PatternMasks(16, 4, [](int x, int) { return x % 2; }));
    for (int i = 0; i < 3; ++i) {
        QTcpSocket socket;
        // A raw socket lets the client close right after sending, without waiting for or reading
        // any reply.
        socket.connectToHost("127.0.0.1", static_cast<quint16>(url.port()));
        ASSERT_TRUE(socket.waitForConnected(10000));
        socket.write("GET /" + target.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        ASSERT_TRUE(socket.waitForBytesWritten(10000));
        socket.disconnectFromHost();
    }
    // Each is logged once drawn.
    EXPECT_TRUE(
        WaitForLog(*Server, [](const QString& ALog) { return ALog.count("pp=4&level=2&colcount=16") == 3; }));
    // A download after the three abandoned prints shows the server still serves.
    const THttpResult download = Get("inc/getsudoku.php?l=0&c=9");
    EXPECT_EQ(download.Status, 200);
    EXPECT_EQ(download.Body.size(), 324);
}

TEST_F(PrintRoute, ADownloadIsAnsweredWhileAPdfIsDrawn) {
    // Telling that an empty 16 x 16 grid has several solutions takes the
    // solver a long search; a download asked meanwhile must not wait for it.
    const QString print =
        Server->BaseUrl() + PrintTarget(1, 3, 16, 4, PatternMasks(16, 4, [](int, int) { return true; }));
    // Both requests are sent without waiting, the print first.
    std::unique_ptr<QNetworkReply> printing(FManager.get(QNetworkRequest(QUrl(print))));
    std::unique_ptr<QNetworkReply> download(
        FManager.get(QNetworkRequest(QUrl(Server->BaseUrl() + "inc/getsudoku.php?l=0&c=9"))));
    std::vector<std::string> finished;
    QEventLoop loop;
    // reply is captured by value because the loop variable changes; printing and download are
    // captured by reference.
    for (QNetworkReply* reply : {printing.get(), download.get()})
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            finished.push_back(reply == printing.get() ? "print" : "download");
            if (finished.size() == 2) loop.quit();
        });
    // If the minute passes first, finished holds fewer than two entries and the expectation below
    // fails.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    // The download must finish first even though it was sent after the print.
    EXPECT_EQ(finished, (std::vector<std::string>{"download", "print"}));
    EXPECT_EQ(download->readAll().size(), 324);
    EXPECT_EQ(printing->rawHeader("Content-Type"), "application/pdf");
}

TEST_F(PrintRoute, ABrokenBankRowGivesAServerErrorAndTheServerGoesOn) {
    const std::string masks = PatternMasks(9, 3, [](int x, int y) { return (x + y) % 3 == 0; });
    // With pp 2 at level 2 the second place must come from the bank, and the only level-2 row is
    // the broken one.
    const THttpResult broken = Get(PrintTarget(2, 2, 9, 3, masks));
    EXPECT_EQ(broken.Status, 500);
    EXPECT_EQ(broken.Body, "server error\n");
    // The model's own message, from the drawing thread, tells the publisher
    // what is wrong.
    EXPECT_TRUE(WaitForLog(*Server, [](const QString& ALog) {
        return ALog.contains(QRegularExpression("error: .*is not a valid hexadecimal value"));
    })) << Server->Log().toStdString();
    // The same masks at level 0 draw from the three valid puzzles and succeed, showing the error
    // did not stop the server.
    EXPECT_EQ(Get(PrintTarget(2, 0, 9, 3, masks)).Status, 200);
}
