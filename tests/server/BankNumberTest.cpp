// The bank's puzzle numbers: the upgrade of a bank made before them, and the
// refusal of a puzzle whose number another one holds.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <functional>
#include <map>

#include "PostgreSQLCluster.h"
#include "ServerProcess.h"
#include "server/bank/BankNumbers.h"
#include "server/bank/PuzzleBank.h"
#include "model/PuzzleNumber.h"

namespace {

struct TStoredRow {
    int Size = 0;
    int Width = 0;
    qint64 Served = 0;
    QString Added;
    QString Number;
};

// Runs ABody on a connection of its own to the SQLite file AFile.
void WithFile(const QString& AFile, const std::function<void(QSqlDatabase&)>& ABody) {
    const QString name = QUuid::createUuid().toString();
    {
        QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", name);
        database.setDatabaseName(AFile);
        ASSERT_TRUE(database.open());
        ABody(database);
    }
    QSqlDatabase::removeDatabase(name);
}

std::map<QString, TStoredRow> Rows(const QString& AFile, bool ANumbered) {
    std::map<QString, TStoredRow> rows;
    WithFile(AFile, [&](QSqlDatabase& ADatabase) {
        QSqlQuery query(ADatabase);
        ASSERT_TRUE(query.exec(QString("SELECT mask, size, width, served, added%1 FROM puzzles")
                                   .arg(ANumbered ? ", number" : "")))
            << query.lastError().text().toStdString();
        while (query.next())
            rows[query.value(0).toString()] = {query.value(1).toInt(), query.value(2).toInt(),
                                               query.value(3).toLongLong(), query.value(4).toString(),
                                               ANumbered ? query.value(5).toString() : QString()};
    });
    return rows;
}

int SchemaVersion(const QString& AFile) {
    int version = -1;
    WithFile(AFile, [&](QSqlDatabase& ADatabase) {
        QSqlQuery query("SELECT MAX(version) FROM bank_schema", ADatabase);
        if (query.next()) version = query.value(0).toInt();
    });
    return version;
}

class BankNumberTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // Made by zendrik-server of commit 88859fa, schema version 1: 4x4,
        // 6x6 (squares 3 wide) and 9x9 Easy puzzles, two of them served once.
        ASSERT_TRUE(QFile::copy(ZENDRIK_TEST_DATA "/bank-v1.sqlite", Bank()));
        QFile::setPermissions(Bank(), QFile::ReadOwner | QFile::WriteOwner);
    }

    QString Bank() const { return FDir.filePath("bank.sqlite"); }

    QTemporaryDir FDir;
};

TEST_F(BankNumberTest, AnOldBankIsUpgradedInPlaceOnceKeepingEveryPuzzle) {
    const std::map<QString, TStoredRow> before = Rows(Bank(), false);
    ASSERT_EQ(SchemaVersion(Bank()), 1);
    ASSERT_EQ(before.size(), 7u);

    // A read leaves an old bank as it is; any command that may write
    // upgrades it on opening.
    ASSERT_EQ(RunServerCommand({"stats", "--database", Bank()}).Status, 0);
    EXPECT_EQ(SchemaVersion(Bank()), 1);
    const TCommandRun import = RunServerCommand({"import", "--database", Bank()});
    ASSERT_EQ(import.Status, 0) << import.Err.toStdString();
    const TCommandRun stats = RunServerCommand({"stats", "--database", Bank()});
    ASSERT_EQ(stats.Status, 0) << stats.Err.toStdString();
    EXPECT_TRUE(stats.Out.contains("4x4     2x2     Easy                3             2"))
        << stats.Out.toStdString();
    EXPECT_EQ(SchemaVersion(Bank()), BankSchemaVersion);

    const std::map<QString, TStoredRow> after = Rows(Bank(), true);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [mask, row] : before) {
        ASSERT_EQ(after.count(mask), 1u) << mask.toStdString();
        const TStoredRow& upgraded = after.at(mask);
        EXPECT_EQ(upgraded.Served, row.Served);
        EXPECT_EQ(upgraded.Added, row.Added);
        EXPECT_EQ(upgraded.Number, BankPuzzleNumber(row.Size, row.Width, mask));
    }

    // A second opening finds nothing to do, and the index keeps numbers
    // unique from now on.
    ASSERT_EQ(RunServerCommand({"import", "--database", Bank()}).Status, 0);
    EXPECT_EQ(Rows(Bank(), true).begin()->second.Number, after.begin()->second.Number);
    WithFile(Bank(), [&](QSqlDatabase& ADatabase) {
        QSqlQuery query(ADatabase);
        query.prepare("UPDATE puzzles SET number = ? WHERE mask = ?");
        query.addBindValue(std::next(after.begin())->second.Number);
        query.addBindValue(after.begin()->first);
        EXPECT_FALSE(query.exec());
    });
}

TEST_F(BankNumberTest, AnUpgradeThatWouldGiveOneNumberTwiceLeavesTheBankAsItWas) {
    // Two stored puzzles that differ only where no number looks: candidates
    // of an empty cell (01FF and FFFF on 9x9 are the same empty cell).
    QString twin;
    WithFile(Bank(), [&](QSqlDatabase& ADatabase) {
        QSqlQuery pick("SELECT mask FROM puzzles WHERE size = 9 LIMIT 1", ADatabase);
        ASSERT_TRUE(pick.next());
        twin = pick.value(0).toString();
        const qsizetype empty = twin.indexOf("01FF");
        ASSERT_GE(empty, 0);
        twin.replace(empty, 4, "FFFF");
        QSqlQuery insert(ADatabase);
        insert.prepare("INSERT INTO puzzles (mask, size, width, level, solution) VALUES (?, 9, 3, 0, 'x')");
        insert.addBindValue(twin);
        ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
    });
    const TCommandRun import = RunServerCommand({"import", "--database", Bank()});
    EXPECT_EQ(import.Status, 1);
    EXPECT_TRUE(import.Err.contains("would share the number")) << import.Err.toStdString();
    EXPECT_EQ(SchemaVersion(Bank()), 1);
    EXPECT_EQ(Rows(Bank(), false).size(), 8u);
}

TEST_F(BankNumberTest, APuzzleWhoseNumberAnotherHoldsIsRefused) {
    // A real collision is out of reach, so one is staged: a stored puzzle
    // is given the number of a puzzle then taken out of the bank.
    const std::map<QString, TStoredRow> rows = Rows(Bank(), false);
    const auto& [mask, row] = *rows.rbegin(); // a 9x9 one
    ASSERT_EQ(row.Size, 9);
    const QString number = BankPuzzleNumber(9, 3, mask);
    ASSERT_EQ(RunServerCommand({"import", "--database", Bank()}).Status, 0);
    WithFile(Bank(), [&](QSqlDatabase& ADatabase) {
        QSqlQuery take(ADatabase);
        take.prepare("DELETE FROM puzzles WHERE mask = ?");
        take.addBindValue(mask);
        ASSERT_TRUE(take.exec());
        QSqlQuery give(ADatabase);
        give.prepare("UPDATE puzzles SET number = ? WHERE mask = ?");
        give.addBindValue(number);
        give.addBindValue(rows.begin()->first);
        ASSERT_TRUE(give.exec());
    });

    const QByteArray line = QString("{\"size\":9,\"level\":0,\"mask\":\"%1\"}\n").arg(mask).toUtf8();
    const TCommandRun import = RunServerCommand({"import", "--database", Bank()}, line);
    EXPECT_EQ(import.Status, 1);
    EXPECT_EQ(import.Out, "stored 0, already in the bank 0, refused 1\n");
    EXPECT_EQ(import.Err.trimmed(), "line 1: refused: its number " + number + " names another puzzle in the bank");

    TPuzzleBank bank(TBankLocation::Parse(Bank()));
    EXPECT_EQ(bank.Add({9, 3, 0, mask, "x"}), TBankAddResult::NumberTaken);
    EXPECT_EQ(bank.Add({4, 2, 0, rows.begin()->first, "x"}), TBankAddResult::AlreadyThere);
    EXPECT_EQ(Rows(Bank(), true).count(mask), 0u);
}

} // namespace

namespace {

TEST(BankNumber, TheToolAndTheBankGiveAPuzzleOneNumber) {
    QTemporaryDir dir;
    const QString bank = dir.filePath("bank.sqlite");
    QProcess generate;
    generate.start(ZENDRIK_CLI, {"generate", "--json", "--size", "6", "--count", "3", "--seed", "27"});
    ASSERT_TRUE(generate.waitForFinished(60000));
    const QByteArray lines = generate.readAllStandardOutput();
    ASSERT_EQ(RunServerCommand({"import", "--database", bank}, lines).Status, 0);
    for (const QByteArray& line : lines.trimmed().split('\n')) {
        const QString number = QJsonDocument::fromJson(line).object().value("number").toString();
        ASSERT_EQ(number.size(), PuzzleNumberLength) << line.toStdString();
        const TCommandRun found = RunServerCommand({"find", number, "--database", bank});
        EXPECT_EQ(found.Status, 0) << found.Err.toStdString();
        EXPECT_TRUE(found.Out.contains("mask:     " + QJsonDocument::fromJson(line).object().value("mask").toString()))
            << found.Out.toStdString();
    }
}

} // namespace

namespace {

// PostgreSQL takes the same upgrade. The old bank is this version's bank
// taken back to version 1's shape, which differs only by the number.
TEST(BankNumber, AnOldPostgreSQLBankIsUpgradedInPlace) {
    TPostgreSQLCluster cluster;
    ASSERT_TRUE(cluster.IsRunning()) << cluster.Error().toStdString();
    const QStringList bank = {"--database", cluster.Url()};
    ASSERT_EQ(RunServerCommand(QStringList{"fill", "--size", "4", "--level", "easy", "--count", "3"} + bank).Status,
              0);
    const auto connect = [&](QSqlDatabase& ADatabase) {
        ADatabase.setHostName("127.0.0.1");
        ADatabase.setPort(cluster.Port());
        ADatabase.setUserName("postgres");
        ADatabase.setDatabaseName("postgres");
    };
    const auto onBank = [&](const std::function<void(QSqlDatabase&)>& ABody) {
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase database = QSqlDatabase::addDatabase("QPSQL", name);
            connect(database);
            ASSERT_TRUE(database.open());
            ABody(database);
        }
        QSqlDatabase::removeDatabase(name);
    };
    onBank([](QSqlDatabase& ADatabase) {
        for (const char* step : {"DROP INDEX puzzles_number", "ALTER TABLE puzzles DROP COLUMN number",
                                 "UPDATE bank_schema SET version = 1"}) {
            QSqlQuery query(ADatabase);
            ASSERT_TRUE(query.exec(step)) << step << ": " << query.lastError().text().toStdString();
        }
    });

    const TCommandRun import = RunServerCommand(QStringList{"import"} + bank);
    ASSERT_EQ(import.Status, 0) << import.Err.toStdString();
    onBank([](QSqlDatabase& ADatabase) {
        QSqlQuery version("SELECT MAX(version) FROM bank_schema", ADatabase);
        ASSERT_TRUE(version.next());
        EXPECT_EQ(version.value(0).toInt(), BankSchemaVersion);
        QSqlQuery rows("SELECT mask, size, width, number FROM puzzles", ADatabase);
        int count = 0;
        while (rows.next()) {
            ++count;
            EXPECT_EQ(rows.value(3).toString(),
                      BankPuzzleNumber(rows.value(1).toInt(), rows.value(2).toInt(), rows.value(0).toString()));
        }
        EXPECT_EQ(count, 3);
    });
}

} // namespace
