// What a publisher's operations see: /healthz and the other routes while
// another process holds the bank's write lock, and /metrics as Prometheus
// reads it.
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkReply>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <map>

#include "ServerProcess.h"

namespace {

// Fixture for the operations tests: each test gets its own temporary folder holding a bank of five
// 4x4 Easy puzzles, made by the server's own fill command, and one network manager for all of the
// test's requests.
class OperationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // Later counts rest on these five puzzles: after three downloads two stay unserved, and
        // after one download the backup's stats show 5 stored and 4 unserved.
        const TCommandRun fill =
            RunServerCommand({"fill", "--size", "4", "--level", "easy", "--count", "5", "--database", Bank()});
        ASSERT_EQ(fill.Status, 0) << fill.Err.toStdString();
    }
    QString Bank() const { return FDir.filePath("bank.sqlite"); }

    // The request's reply and how long it took, in milliseconds.
    std::pair<THttpResult, qint64> Timed(const QString& AUrl) {
        // The time covers the whole round trip, not just the server's work; Fetch gives up after
        // 20 s and then reports status 0.
        QElapsedTimer clock;
        clock.start();
        THttpResult result = Fetch(FManager, AUrl);
        return {result, clock.elapsed()};
    }

    QTemporaryDir FDir;
    QNetworkAccessManager FManager;
};

TEST_F(OperationsTest, AHeldWriteLockSlowsTheBankRoutesOnlyAndOnlyWhileItIsHeld) {
    // With --db-timeout 1, a bank route waits about a second on a locked bank; the timing checks
    // below allow 700 ms to 1500 ms for that wait.
    TServeProcess server({"--database", Bank(), "--stock", "0", "--db-timeout", "1"});
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    const QString base = server.BaseUrl();
    EXPECT_EQ(Fetch(FManager, base + "healthz").Body, "ok\n");
    {
        // A named connection keeps this handle apart from Qt's default one. The QSqlDatabase and
        // QSqlQuery live in the inner block so that they are gone before removeDatabase runs after
        // it.
        QSqlDatabase holder = QSqlDatabase::addDatabase("QSQLITE", "holder");
        holder.setDatabaseName(Bank());
        ASSERT_TRUE(holder.open());
        QSqlQuery lock(holder);
        // BEGIN IMMEDIATE takes SQLite's write lock at once, not at the first write, so the bank
        // is locked from here until the ROLLBACK.
        ASSERT_TRUE(lock.exec("BEGIN IMMEDIATE"));
        // Held for about 5 s in all: the checks below take that long.
        QElapsedTimer held;
        held.start();

        // While the bank is locked, the health check answers 503, and it must do so in under 1500
        // ms.
        const auto [health, healthMs] = Timed(base + "healthz");
        EXPECT_EQ(health.Status, 503);
        EXPECT_LT(healthMs, 1500);
        // These routes must answer at full speed while the lock is held: a real reply (status 0
        // means none came), not 503, in under 100 ms.
        for (const char* quick : {"no/such/page", "metrics"}) {
            SCOPED_TRACE(quick);
            const auto [reply, ms] = Timed(base + quick);
            EXPECT_NE(reply.Status, 0);
            EXPECT_NE(reply.Status, 503);
            EXPECT_LT(ms, 100);
        }
        // The download route first waits out the one-second bank timeout, then refuses with 503
        // and tells the client to retry after 1 second.
        const auto [download, downloadMs] = Timed(base + "inc/getsudoku.php?l=0&c=4");
        EXPECT_EQ(download.Status, 503);
        EXPECT_EQ(download.Header("Retry-After"), "1");
        EXPECT_GE(downloadMs, 700);
        EXPECT_LT(downloadMs, 1500);
        // Each retry during the rest of the 5 s must still be refused within the same bound, so
        // the wait does not grow as the lock ages.
        while (held.elapsed() < 5000) {
            const auto [another, ms] = Timed(base + "inc/getsudoku.php?l=0&c=4");
            EXPECT_EQ(another.Status, 503);
            EXPECT_LT(ms, 1500);
        }
        // ROLLBACK releases the lock and leaves the bank as it was.
        ASSERT_TRUE(lock.exec("ROLLBACK"));
        holder.close();
    }
    QSqlDatabase::removeDatabase("holder");
    EXPECT_EQ(Fetch(FManager, base + "healthz").Status, 200);
    const THttpResult download = Fetch(FManager, base + "inc/getsudoku.php?l=0&c=4");
    EXPECT_EQ(download.Status, 200);
    // A 4x4 puzzle comes as 4 * 4 * 4 = 64 bytes, four bytes per cell.
    EXPECT_EQ(download.Body.size(), 64);
}

// Every sample of the text, as name{labels} -> value, read by Prometheus'
// own parser (Debian's python3-prometheus-client).
std::map<QString, double> Samples(const QByteArray& AText) {
    // The script prints one line per sample as name{key=value,...} value, with labels sorted by
    // key. A key looked up by the tests must therefore list its labels alphabetically, e.g. level,
    // size, width.
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", "import sys\n"
                        "from prometheus_client.parser import text_string_to_metric_families\n"
                        "for family in text_string_to_metric_families(sys.stdin.read()):\n"
                        "    for s in family.samples:\n"
                        "        labels = ','.join(k + '=' + v for k, v in sorted(s.labels.items()))\n"
                        "        print(s.name + '{' + labels + '} ' + repr(s.value))\n"});
    python.write(AText);
    python.closeWriteChannel();
    // If Python or the parser module is missing, the exit code check fails with Python's error
    // text, and the caller gets only the lines that were printed, often none.
    python.waitForFinished(30000);
    std::map<QString, double> samples;
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        // Splitting at the last space keeps any spaces inside label values in the key. A line with
        // no space, such as the empty one after the final newline, is skipped because space > 0
        // fails.
        const qsizetype space = line.lastIndexOf(' ');
        if (space > 0) samples[QString::fromUtf8(line.left(space))] = line.mid(space + 1).toDouble();
    }
    return samples;
}

TEST_F(OperationsTest, MetricsParseAsPrometheusTextAndMoveWithTheRequests) {
    TServeProcess server({"--database", Bank(), "--stock", "0"});
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    const QString base = server.BaseUrl();
    // Each call is itself a request to /metrics, so it moves the request-duration count too.
    const auto metrics = [&] {
        const THttpResult reply = Fetch(FManager, base + "metrics");
        EXPECT_EQ(reply.Status, 200);
        return Samples(reply.Body);
    };
    const std::map<QString, double> before = metrics();
    // at() throws if the gauge is absent, so the gauge must be reported even at 0, here with
    // --stock 0.
    EXPECT_EQ(before.at("zendrik_stock_running{}"), 0);
    // Three valid downloads from the five puzzles, then one with level 9, outside 0 to 3, which is
    // refused with 400.
    for (int i = 0; i < 3; ++i)
        Fetch(FManager, base + "inc/getsudoku.php?l=0&c=4");
    Fetch(FManager, base + "inc/getsudoku.php?l=9&c=4");
    std::map<QString, double> after = metrics();
    const QString served = "zendrik_http_requests_total{route=/inc/getsudoku.php,status=200}";
    const QString refused = "zendrik_http_requests_total{route=/inc/getsudoku.php,status=400}";
    // A counter may not exist before its first request, so a missing before value counts as 0;
    // operator[] on after also yields 0 for a missing key.
    EXPECT_EQ(after[served] - (before.count(served) ? before.at(served) : 0), 3);
    EXPECT_EQ(after[refused] - (before.count(refused) ? before.at(refused) : 0), 1);
    const QString count = "zendrik_http_request_duration_seconds_count{}";
    EXPECT_EQ(after.at(count) - before.at(count), 5); // the four and the first /metrics
    // The shelves are counted every few seconds.
    const QString unserved = "zendrik_bank_unserved_puzzles{level=Easy,size=4,width=2}";
    for (int wait = 0; wait < 100 && after[unserved] != 2; ++wait) {
        QThread::msleep(100);
        after = metrics();
    }
    EXPECT_EQ(after[unserved], 2);
}

} // namespace

namespace {

// The check runs twice, first with no trusted proxy and then with both loopback addresses trusted.
// The header lists two hops: a trusted request is logged with the last hop, otherwise with the
// socket's own peer address.
TEST_F(OperationsTest, ForwardedForIsBelievedFromATrustedProxyOnly) {
    for (const bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "not trusted");
        QStringList args{"--database", Bank(), "--stock", "0"};
        if (trusted) args << "--trusted-proxy" << "127.0.0.1,::1";
        TServeProcess server(args);
        ASSERT_FALSE(server.BaseUrl().isEmpty());
        // A raw request is built here because Fetch sets no custom headers.
        QNetworkRequest request(QUrl(server.BaseUrl() + "healthz"));
        request.setRawHeader("X-Forwarded-For", "198.51.100.7, 203.0.113.9");
        std::unique_ptr<QNetworkReply> reply(FManager.get(request));
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Checking isFinished first avoids waiting for a signal that has already fired; unlike
        // Fetch, there is no timeout here.
        if (!reply->isFinished()) loop.exec();
        const QString client = trusted ? " 203.0.113.9 GET /healthz 200" : " 127.0.0.1 GET /healthz 200";
        // The log line may reach the file after the reply arrives, so the log is polled up to 50
        // times, 20 ms apart.
        for (int wait = 0; wait < 50 && !server.Log().contains(client); ++wait)
            QThread::msleep(20);
        EXPECT_TRUE(server.Log().contains(client)) << server.Log().toStdString();
    }
}

TEST_F(OperationsTest, OperatorMessagesNameTheBankAndTheReason) {
    // The folder "typo" does not exist; later the test checks that neither command created it on
    // the way.
    const QString missing = FDir.filePath("typo/bank.sqlite");
    const QString readOnly = FDir.filePath("readonly.sqlite");
    const QString notABank = FDir.filePath("notes.txt");
    {
        QFile notes(notABank);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        // 4096 bytes of text, so the file is there but is not an SQLite database.
        notes.write(QByteArray(4096, 'n'));
    }
    ASSERT_TRUE(QFile::copy(Bank(), readOnly));
    // With only read permission for owner and group, stats can still read the file, but serve,
    // which needs to write, must fail.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const bool root = geteuid() == 0; // root writes a read-only file all the same
    struct TCase {
        QStringList Args;
        int Status;
        QString Says;
    };
    // Each case gives the arguments, the expected exit status, and text that must appear on either
    // output stream.
    const TCase cases[] = {
        {{"stats", "--database", missing}, 1, "no bank at " + missing},
        {{"serve", "--database", missing, "--listen", "127.0.0.1:0"}, 1, "no bank at " + missing},
        {{"stats", "--database", readOnly}, 0, "4x4     2x2     Easy"},
        {{"stats", "--database", notABank}, 1, "bank " + notABank + ": "},
        {{"serve", "--database", notABank, "--listen", "127.0.0.1:0"}, 1, "bank " + notABank + ": "},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Args.join(' ').toStdString());
        const TCommandRun run = RunServerCommand(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        // Standard output and standard error are searched together, so a message passes on
        // whichever stream it is written.
        EXPECT_TRUE((run.Out + run.Err).contains(c.Says)) << (run.Out + run.Err).toStdString();
    }
    EXPECT_FALSE(QFile::exists(FDir.filePath("typo")));
    if (!root) {
        const TCommandRun serve = RunServerCommand({"serve", "--database", readOnly, "--listen", "127.0.0.1:0"});
        EXPECT_EQ(serve.Status, 1);
        EXPECT_TRUE(serve.Err.contains(readOnly)) << serve.Err.toStdString();
    }
    // A port in use: the system's reason.
    TServeProcess first({"--database", Bank(), "--stock", "0"});
    ASSERT_FALSE(first.BaseUrl().isEmpty());
    // A second server on the port the first one already holds; the port number is read from the
    // first server's base URL.
    const TCommandRun second = RunServerCommand(
        {"serve", "--database", Bank(), "--stock", "0", "--listen", "127.0.0.1:" + QString::number(QUrl(first.BaseUrl()).port())});
    EXPECT_EQ(second.Status, 1);
    EXPECT_TRUE(second.Err.contains("Address already in use")) << second.Err.toStdString();
}

} // namespace

namespace {

TEST_F(OperationsTest, BackupCopiesALiveBankIntoOneFile) {
    TServeProcess server({"--database", Bank(), "--stock", "0"});
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    // One download changes the bank while the server has it open, so the backup copies a bank in
    // use with one puzzle served.
    ASSERT_EQ(Fetch(FManager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=4").Status, 200);
    const QString copy = FDir.filePath("copy of bank.sqlite");
    const TCommandRun backup = RunServerCommand({"backup", "--database", Bank(), "--out", copy});
    EXPECT_EQ(backup.Status, 0) << backup.Err.toStdString();
    // The copy must be a single file, with no write-ahead log beside it.
    EXPECT_FALSE(QFile::exists(copy + "-wal"));
    const TCommandRun stats = RunServerCommand({"stats", "--database", copy});
    // The copy holds what the live bank held: 5 stored puzzles, 4 of them unserved after the one
    // download.
    EXPECT_TRUE(stats.Out.contains(QRegularExpression("4x4 +2x2 +Easy +5 +4\n"))) << stats.Out.toStdString();
    // Backing up onto an existing file is refused with exit 1 and a message naming the file.
    const TCommandRun again = RunServerCommand({"backup", "--database", Bank(), "--out", copy});
    EXPECT_EQ(again.Status, 1);
    EXPECT_TRUE(again.Err.contains("there is a file at " + copy)) << again.Err.toStdString();
}

} // namespace
