// Writes that must not go astray: the SQLite log stays small however many
// puzzles are served, and a write that fails never leaves as a 200.
#include <sys/resource.h>

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <atomic>
#include <set>
#include <thread>

#include "BankContents.h"
#include "ServerProcess.h"
#include "server/bank/PuzzleBank.h"

namespace {

// The mask string of an ASize x ASize grid whose givens spell AIndex in
// binary, a 1 in cell k for bit k: distinct masks with distinct numbers.
QString DistinctMask(int ASize, int AIndex) {
    QString mask;
    const QString empty = QString("%1").arg((1u << ASize) - 1, 4, 16, QChar('0')).toUpper();
    for (int cell = 0; cell < ASize * ASize; ++cell)
        mask += cell < 31 && (AIndex >> cell) & 1 ? QString("0001") : empty;
    return mask;
}

// Four connections serving at once, as the server's bank workers do: each
// statement ends, yet some connection is nearly always reading, which keeps
// SQLite's own checkpoint from starting the log again.
TEST(BankWriteTest, ManyServesKeepTheWriteAheadLogSmall) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("bank.sqlite");
    {
        TPuzzleBank bank(TBankLocation::Parse(path));
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(bank.Add({9, 3, 1, DistinctMask(9, i), "solution"}), TBankAddResult::Stored);
    }
    std::atomic<qint64> largest{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            TPuzzleBank bank(TBankLocation::Parse(path));
            for (int serve = 0; serve < 1250; ++serve) {
                try {
                    if (!bank.ServeNext(9, 3, 1)) ++failed;
                } catch (const TBankError&) {
                    ++failed;
                }
                if (serve % 25 == 0) {
                    const qint64 size = QFileInfo(path + "-wal").size();
                    qint64 seen = largest;
                    while (size > seen && !largest.compare_exchange_weak(seen, size)) {
                    }
                }
            }
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(failed, 0);
    EXPECT_LT(largest, 8 << 20);
    qint64 served = 0;
    for (const auto& [mask, count] : ServedCounts(path))
        served += count;
    EXPECT_EQ(served, 5000);
}

// The server may write files only up to a size its bank already passes, so
// its log soon takes no more pages: a full disk, as the server sees one.
TEST(BankWriteTest, AFullDiskGivesServiceUnavailableAndEveryTwoHundredIsRecorded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("bank.sqlite");
    {
        TPuzzleBank bank(TBankLocation::Parse(path));
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(bank.Add({4, 2, 0, DistinctMask(4, i), "solution"}), TBankAddResult::Stored);
    }
    // Another connection stays open, so that the server's connection, when it
    // opens again after the failure, is not the last one and does not empty
    // the log on its way out.
    TPuzzleBank reader(TBankLocation::Parse(path));
    TServeProcess server({"--database", path, "--stock", "0"}, [] {
        // Ignored, the signal leaves the write failing with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    ASSERT_FALSE(server.BaseUrl().isEmpty());
    QNetworkAccessManager manager;
    std::vector<QByteArray> served;
    int refused = 0;
    for (int i = 0; i < 30; ++i) {
        const THttpResult reply = Fetch(manager, server.BaseUrl() + "inc/getsudoku.php?l=0&c=4");
        if (reply.Status == 200) {
            served.push_back(reply.Body);
        } else {
            EXPECT_EQ(reply.Status, 503);
            EXPECT_EQ(reply.Body, "server error\n");
            ++refused;
        }
    }
    EXPECT_GT(served.size(), 0u);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(std::set<QByteArray>(served.begin(), served.end()).size(), served.size());
    const std::map<QString, qint64> counts = ServedCounts(path);
    for (const QByteArray& mask : served)
        EXPECT_EQ(counts.at(QString::fromLatin1(mask)), 1) << mask.toStdString();
    qint64 total = 0;
    for (const auto& [mask, count] : counts)
        total += count;
    EXPECT_EQ(total, static_cast<qint64>(served.size()));
    EXPECT_TRUE(server.Log().contains("error: cannot take a puzzle from the bank"));
    EXPECT_TRUE(server.IsRunning());
}

} // namespace
