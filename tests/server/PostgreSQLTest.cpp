/*
 * Fills a PostgreSQL bank in a throwaway cluster with six 9x9 Easy puzzles, then points two serve
 * processes at it. Twelve requests go out at once, split between the two, and the served counts
 * read back from the database must show every puzzle served exactly twice. The cluster is then
 * restarted, each server must answer again, and stats and fill must keep PostgreSQL notices off
 * standard error.
 */
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "BankContents.h"
#include "PostgreSQLCluster.h"
#include "ServerProcess.h"

namespace {

// Two servers on one PostgreSQL bank, asked at the same moment: each puzzle
// goes out once before any goes out twice, whichever server answers.
TEST(PostgreSQLTest, TwoServersOnOneBankServeEachPuzzleOnceBeforeAgainAndOutliveARestart) {
    TPostgreSQLCluster cluster;
    ASSERT_TRUE(cluster.IsRunning()) << cluster.Error().toStdString();
    const QStringList bank = {"--database", cluster.Url()};
    const TCommandRun fill = RunServerCommand(
        QStringList{"fill", "--size", "9", "--level", "easy", "--count", "6", "--jobs", "2"} + bank);
    ASSERT_EQ(fill.Status, 0) << fill.Err.toStdString();

    TServeProcess first(bank + QStringList{"--stock", "0"});
    TServeProcess second(bank + QStringList{"--stock", "0"});
    ASSERT_FALSE(first.BaseUrl().isEmpty());
    ASSERT_FALSE(second.BaseUrl().isEmpty());

    QNetworkAccessManager manager;
    std::vector<std::unique_ptr<QNetworkReply>> replies;
    // All twelve requests are sent before any is waited on, so the two servers answer at the same
    // time; even i goes to the first server, odd i to the second.
    for (int i = 0; i < 12; ++i) {
        const QString base = i % 2 ? second.BaseUrl() : first.BaseUrl();
        replies.emplace_back(manager.get(QNetworkRequest(QUrl(base + "inc/getsudoku.php?l=0&c=9"))));
    }
    for (const auto& reply : replies) {
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // 324 bytes is 4 * 9 * 9, one 9x9 puzzle; an empty body would mean no puzzle was handed
        // out.
        EXPECT_EQ(reply->readAll().size(), 324)
            << "status " << reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() << ", "
            << reply->errorString().toStdString();
    }
    const std::map<QString, qint64> counts = ServedCounts("QPSQL", [&](QSqlDatabase& ADatabase) {
        ADatabase.setHostName("127.0.0.1");
        ADatabase.setPort(cluster.Port());
        ADatabase.setUserName("postgres");
        ADatabase.setDatabaseName("postgres");
    });
    // Six puzzles and twelve requests: if each goes out once before any goes twice, every count is
    // exactly 2.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [mask, served] : counts)
        EXPECT_EQ(served, 2) << mask.toStdString();

    // A restarted database drops the servers' connections; they open new ones.
    ASSERT_TRUE(cluster.Restart()) << cluster.Error().toStdString();
    for (const TServeProcess* server : {&first, &second}) {
        const THttpResult reply = Fetch(manager, server->BaseUrl() + "inc/getsudoku.php?l=0&c=9");
        EXPECT_EQ(reply.Status, 200);
        EXPECT_EQ(reply.Body.size(), 324);
    }

    const TCommandRun stats = RunServerCommand(QStringList{"stats"} + bank);
    // After twelve downloads and two more after the restart, stats must show 6 stored and 0
    // unserved.
    EXPECT_TRUE(stats.Out.contains(QRegularExpression("9x9 +3x3 +Easy +6 +0\n"))) << stats.Out.toStdString();
    // "relation ... already exists, skipping" is no news to an operator.
    EXPECT_FALSE(stats.Err.contains("NOTICE")) << stats.Err.toStdString();
    EXPECT_FALSE(fill.Err.contains("NOTICE")) << fill.Err.toStdString();
}

} // namespace
