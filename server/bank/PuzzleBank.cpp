#include "PuzzleBank.h"

#include "BankNumbers.h"
#include "BankQuery.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>

// Dialect differences, kept to the column types and the pick's lock clause.
struct TDialect {
    const char* AddedColumn;
    const char* PickLock;
};

namespace {

// PostgreSQL reports a lost race of two transactions with this SQLSTATE; the
// statement is simply run again on a fresh snapshot.
const QString kSerializationFailure = "40001";
constexpr int kRetries = 20;
// The SQLite log is checkpointed and cut back once it passes this size.
constexpr qint64 kLogLimit = 4 << 20;

QString NewConnectionName() {
    static std::atomic<int> next{0};
    return QString("zendrik-bank-%1").arg(next++);
}

const TDialect kSQLite{"added TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))", ""};
const TDialect kPostgreSQL{"added TIMESTAMPTZ NOT NULL DEFAULT now()", " FOR UPDATE"};

} // namespace

// Prepared once per connection: the download path runs ServeNext thousands
// of times a second.
class TPuzzleBank::TStatements {
public:
    TStatements(const QSqlDatabase& ADatabase, const TDialect& ADialect, bool AReadOnly)
        : Add(ADatabase), Serve(ADatabase), Count(ADatabase), Shelves(ADatabase) {
        // Either a stored mask or a stored number leaves the row out; the
        // row returned tells a stored puzzle. A bank only read is never
        // upgraded, so an old one has no number column to name.
        if (!AReadOnly)
            Prepare(Add, "INSERT INTO puzzles (mask, size, width, level, solution, number) "
                         "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING RETURNING mask");
        // The pick and the count are one statement, so two clients can never
        // both take the same least-served puzzle. On PostgreSQL, a row another
        // transaction is serving is waited for, and under repeatable read a
        // row served meanwhile makes the statement fail and run again on a
        // fresh snapshot, so every pick is the least served at its commit.
        // Skipping locked rows instead would hand out a puzzle served more
        // often while the least served one is being served.
        Prepare(Serve, QString("UPDATE puzzles SET served = served + 1 WHERE mask = "
                               "(SELECT mask FROM puzzles WHERE size = ? AND width = ? AND level = ? "
                               "ORDER BY served, added, mask LIMIT 1%1) RETURNING mask")
                           .arg(ADialect.PickLock));
        Prepare(Count,
                "SELECT COUNT(*) FROM puzzles WHERE size = ? AND width = ? AND level = ? AND served = 0");
        Prepare(Shelves, "SELECT size, width, level, COUNT(*), SUM(CASE WHEN served = 0 THEN 1 ELSE 0 END) "
                         "FROM puzzles GROUP BY size, width, level ORDER BY size, width, level");
    }

    QSqlQuery Add, Serve, Count, Shelves;

private:
    static void Prepare(QSqlQuery& AQuery, const QString& AText) {
        AQuery.setForwardOnly(true);
        if (!AQuery.prepare(AText)) FailBankStatement("cannot prepare a bank query", AQuery.lastError());
    }
};

namespace {

// Steps AQuery, already executed, through every row it returns and checks how
// it ended. A statement left at its first row keeps its read transaction
// open, and SQLite cannot then checkpoint its write-ahead log, which grows
// for ever; an error met while committing shows only at the last step.
TBankRows ReadToEnd(QSqlQuery& AQuery, const QString& AWhat) {
    TBankRows rows;
    const int columns = AQuery.record().count();
    while (AQuery.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i)
            row.push_back(AQuery.value(i));
        rows.push_back(std::move(row));
    }
    const QSqlError error = AQuery.lastError();
    AQuery.finish();
    if (error.isValid()) FailBankStatement(AWhat, error);
    return rows;
}

TBankRows ExecuteText(QSqlDatabase& ADatabase, const QString& AText, const QString& AWhat) {
    QSqlQuery query = RunBankText(ADatabase, AText, {}, AWhat);
    return ReadToEnd(query, AWhat);
}

// Runs AQuery with AValues bound to its end, again while PostgreSQL reports a
// lost race.
TBankRows Run(QSqlQuery& AQuery, std::initializer_list<QVariant> AValues, const QString& AWhat) {
    for (int attempt = 0;; ++attempt) {
        int index = 0;
        for (const QVariant& value : AValues)
            AQuery.bindValue(index++, value);
        if (AQuery.exec()) return ReadToEnd(AQuery, AWhat);
        if (AQuery.lastError().nativeErrorCode() != kSerializationFailure || attempt == kRetries)
            FailBankStatement(AWhat, AQuery.lastError());
    }
}

const QString kSetUp = QStringLiteral("cannot set up the bank");

// Settings of a connection, set again whenever it is opened.
void SetUpSession(QSqlDatabase& ADatabase, bool APostgreSQL, const TBankOpening& AOpening) {
    if (APostgreSQL) {
        // A statement that would outlast the server's wait for it is ended
        // by the database too, instead of holding its locks on.
        if (AOpening.StatementMilliseconds > 0)
            ExecuteText(ADatabase, QString("SET statement_timeout = %1").arg(AOpening.StatementMilliseconds),
                        kSetUp);
        ExecuteText(ADatabase, "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL REPEATABLE READ",
                    kSetUp);
        // "relation ... already exists, skipping" on every start says nothing.
        ExecuteText(ADatabase, "SET client_min_messages TO warning", kSetUp);
    } else if (AOpening.Mode != TBankOpening::TMode::ReadOnly) {
        // One writer and many readers at once; a crash loses at most the
        // last served counts, never the bank.
        ExecuteText(ADatabase, "PRAGMA journal_mode=WAL", kSetUp);
        ExecuteText(ADatabase, "PRAGMA synchronous=NORMAL", kSetUp);
        // The log is cut back by KeepLogSmall once past 4 MB; SQLite's own
        // checkpoint, which would hold the checkpoint lock against it at
        // every commit from 4 MB on, only comes in past 8 MB, should that
        // fail. A log started again is cut to 4 MB at most.
        ExecuteText(ADatabase, "PRAGMA wal_autocheckpoint=2000", kSetUp);
        ExecuteText(ADatabase, "PRAGMA journal_size_limit=4194304", kSetUp);
    }
}

void CreateSchema(QSqlDatabase& ADatabase, const TDialect& ADialect, bool APostgreSQL) {
    // Two servers starting on one new PostgreSQL bank must not both create it.
    if (APostgreSQL) ExecuteText(ADatabase, "SELECT pg_advisory_lock(7283401)", kSetUp);
    ExecuteText(ADatabase, "CREATE TABLE IF NOT EXISTS bank_schema (version INTEGER NOT NULL)", kSetUp);
    ExecuteText(ADatabase,
                QString("CREATE TABLE IF NOT EXISTS puzzles ("
                        "mask TEXT PRIMARY KEY, size INTEGER NOT NULL, width INTEGER NOT NULL, "
                        "level INTEGER NOT NULL, solution TEXT NOT NULL, "
                        "served BIGINT NOT NULL DEFAULT 0, %1)")
                    .arg(ADialect.AddedColumn),
                kSetUp);
    ExecuteText(
        ADatabase,
        "CREATE INDEX IF NOT EXISTS puzzles_next ON puzzles (size, width, level, served, added, mask)",
        kSetUp);
    const TBankRows version = ExecuteText(ADatabase, "SELECT MAX(version) FROM bank_schema",
                                          "cannot read the bank's schema version");
    const QVariant found = version.empty() ? QVariant() : version.front().value(0);
    if (found.isNull()) {
        // The tables above are version 1's; the upgrade below does the rest.
        ExecuteText(ADatabase, "INSERT INTO bank_schema (version) VALUES (1)",
                    "cannot mark the bank's schema version");
    } else if (found.toInt() > BankSchemaVersion) {
        if (APostgreSQL) ExecuteText(ADatabase, "SELECT pg_advisory_unlock(7283401)", kSetUp);
        throw TBankError(QString("the bank has schema version %1; this server knows versions up to %2")
                             .arg(found.toInt())
                             .arg(BankSchemaVersion)
                             .toStdString());
    }
    // Only an old bank takes the upgrade's write lock; a current one opens
    // as before.
    if (found.isNull() || found.toInt() < BankSchemaVersion) {
        try {
            UpgradeBankSchema(ADatabase, APostgreSQL);
        } catch (const TBankError&) {
            if (APostgreSQL) ExecuteText(ADatabase, "SELECT pg_advisory_unlock(7283401)", kSetUp);
            throw;
        }
    }
    if (APostgreSQL) ExecuteText(ADatabase, "SELECT pg_advisory_unlock(7283401)", kSetUp);
}

// A bank opened for reading only must hold a schema this program knows.
void CheckSchema(QSqlDatabase& ADatabase) {
    const TBankRows version =
        ExecuteText(ADatabase, "SELECT MAX(version) FROM bank_schema", "not a puzzle bank, or not readable");
    const QVariant found = version.empty() ? QVariant() : version.front().value(0);
    if (found.isNull() || found.toInt() > BankSchemaVersion)
        throw TBankError(QString("the bank has schema version %1; this server knows versions up to %2")
                             .arg(found.isNull() ? QString("none") : found.toString())
                             .arg(BankSchemaVersion)
                             .toStdString());
}

} // namespace

TPuzzleBank::TPuzzleBank(const TBankLocation& ALocation, const TBankOpening& AOpening)
    : FConnection(NewConnectionName()), FDescription(ALocation.Describe()), FOpening(AOpening),
      FPostgreSQL(ALocation.Kind == TBankLocation::TKind::PostgreSQL) {
    QSqlDatabase database = QSqlDatabase::addDatabase(FPostgreSQL ? "QPSQL" : "QSQLITE", FConnection);
    const bool readOnly = AOpening.Mode == TBankOpening::TMode::ReadOnly;
    try {
        if (!database.isValid())
            throw TBankError(std::string("the Qt SQL driver for ") + (FPostgreSQL ? "PostgreSQL" : "SQLite") +
                             " is not installed");
        if (FPostgreSQL) {
            database.setHostName(ALocation.Host);
            database.setPort(ALocation.Port);
            database.setUserName(ALocation.User);
            database.setPassword(ALocation.Password);
            database.setDatabaseName(ALocation.DatabaseName);
            database.setConnectOptions(ALocation.ConnectOptions);
        } else {
            if (!readOnly) FLogPath = ALocation.Path + "-wal";
            // A mistyped path must not quietly become a new, empty bank.
            if (AOpening.Mode != TBankOpening::TMode::Create && !QFileInfo::exists(ALocation.Path))
                throw TBankError(("no bank at " + ALocation.Path).toStdString());
            const QString folder = QFileInfo(ALocation.Path).absolutePath();
            if (!QDir().mkpath(folder))
                throw TBankError(("cannot create the folder " + folder).toStdString());
            database.setDatabaseName(ALocation.Path);
            // Other connections (the stock's thread, another process) may hold
            // the write lock for a moment.
            database.setConnectOptions(QString("QSQLITE_BUSY_TIMEOUT=%1%2")
                                           .arg(AOpening.BusyMilliseconds)
                                           .arg(readOnly ? ";QSQLITE_OPEN_READONLY" : ""));
        }
        if (!database.open()) FailBankStatement("cannot open the bank " + FDescription, database.lastError());
        try {
            SetUpSession(database, FPostgreSQL, FOpening);
            if (readOnly)
                CheckSchema(database);
            else
                CreateSchema(database, Dialect(), FPostgreSQL);
            FStatements = std::make_unique<TStatements>(database, Dialect(),
                                                        FOpening.Mode == TBankOpening::TMode::ReadOnly);
        } catch (const TBankError& error) {
            throw TBankError("bank " + FDescription.toStdString() + ": " + error.what());
        }
    } catch (...) {
        database = QSqlDatabase();
        QSqlDatabase::removeDatabase(FConnection);
        throw;
    }
}

TPuzzleBank::~TPuzzleBank() {
    FStatements.reset();
    QSqlDatabase::database(FConnection, false).close();
    QSqlDatabase::removeDatabase(FConnection);
}

const TDialect& TPuzzleBank::Dialect() const {
    return FPostgreSQL ? kPostgreSQL : kSQLite;
}

bool TPuzzleBank::Reconnect() {
    FStatements.reset();
    QSqlDatabase database = QSqlDatabase::database(FConnection, false);
    database.close();
    if (!database.open()) return false;
    try {
        SetUpSession(database, FPostgreSQL, FOpening);
        FStatements = std::make_unique<TStatements>(database, Dialect(),
                                                    FOpening.Mode == TBankOpening::TMode::ReadOnly);
    } catch (const TBankError&) {
        FStatements.reset();
        return false;
    }
    return true;
}

TBankRows TPuzzleBank::Execute(QSqlQuery TStatements::*AStatement, std::initializer_list<QVariant> AValues,
                               const char* AWhat) {
    const QString what = QString("%1 (bank %2)").arg(AWhat, FDescription);
    // A database restarted under a running server leaves a dead connection:
    // a failed statement runs once more on a new one before the error stands.
    if (FStatements) {
        try {
            return Run(FStatements.get()->*AStatement, AValues, what);
        } catch (const TBankError&) {
            if (!Reconnect()) throw;
        }
    } else if (!Reconnect()) {
        throw TBankError((what + ": the bank cannot be reached").toStdString());
    }
    return Run(FStatements.get()->*AStatement, AValues, what);
}

void TPuzzleBank::KeepLogSmall() {
    if (FLogPath.isEmpty() || QFileInfo(FLogPath).size() <= kLogLimit) return;
    // The automatic checkpoint copies the log into the bank but starts it
    // again from its beginning only when no connection is reading it, which
    // under steady load from several connections is never: this one waits
    // for the readers of the moment and cuts the log to nothing.
    QSqlDatabase database = QSqlDatabase::database(FConnection, false);
    try {
        ExecuteText(database, "PRAGMA wal_checkpoint(TRUNCATE)", "cannot checkpoint the bank's log");
    } catch (const TBankError&) {
        // Another connection's checkpoint or a long reader: the next write tries again.
    }
}

TBankAddResult TPuzzleBank::Add(const TBankPuzzle& APuzzle) {
    const QString number = BankPuzzleNumber(APuzzle.Size, APuzzle.Width, APuzzle.Mask);
    const bool stored =
        !Execute(&TStatements::Add,
                 {APuzzle.Mask, APuzzle.Size, APuzzle.Width, APuzzle.Level, APuzzle.Solution, number},
                 "cannot store a puzzle")
             .empty();
    KeepLogSmall();
    if (stored) return TBankAddResult::Stored;
    QSqlDatabase database = Connection();
    return BankHoldsMask(database, APuzzle.Mask) ? TBankAddResult::AlreadyThere : TBankAddResult::NumberTaken;
}

std::optional<QString> TPuzzleBank::ServeNext(int ASize, int AWidth, int ALevel) {
    const TBankRows rows =
        Execute(&TStatements::Serve, {ASize, AWidth, ALevel}, "cannot take a puzzle from the bank");
    KeepLogSmall();
    if (rows.empty()) return std::nullopt;
    return rows.front().value(0).toString();
}

qint64 TPuzzleBank::CountNeverServed(int ASize, int AWidth, int ALevel) {
    const TBankRows rows =
        Execute(&TStatements::Count, {ASize, AWidth, ALevel}, "cannot count the bank's puzzles");
    return rows.empty() ? 0 : rows.front().value(0).toLongLong();
}

std::vector<TBankShelf> TPuzzleBank::Shelves() {
    std::vector<TBankShelf> shelves;
    for (const QVariantList& row : Execute(&TStatements::Shelves, {}, "cannot read what the bank holds"))
        shelves.push_back({row.value(0).toInt(), row.value(1).toInt(), row.value(2).toInt(),
                           row.value(3).toLongLong(), row.value(4).toLongLong()});
    return shelves;
}

void TPuzzleBank::BackUp(const QString& AFile) {
    if (FPostgreSQL) throw TBankError("a PostgreSQL bank is backed up with pg_dump");
    QSqlQuery query(QSqlDatabase::database(FConnection, false));
    const QString what = "cannot copy the bank " + FDescription + " to " + AFile;
    // The file name is bound, never spliced into the statement.
    if (!query.prepare("VACUUM INTO ?")) FailBankStatement(what, query.lastError());
    query.addBindValue(AFile);
    if (!query.exec()) FailBankStatement(what, query.lastError());
    ReadToEnd(query, what);
}

void TPuzzleBank::ProbeWrite() {
    QSqlDatabase database = QSqlDatabase::database(FConnection, false);
    const QString what = "the bank " + FDescription + " cannot take a write";
    if (FPostgreSQL) {
        // A standby takes no writes; a lost connection fails the query itself.
        const TBankRows rows = ExecuteText(database, "SELECT NOT pg_is_in_recovery()", what);
        if (rows.empty() || !rows.front().value(0).toBool())
            throw TBankError((what + ": the database is read-only").toStdString());
        return;
    }
    // Readers never wait in WAL mode, so only taking the write lock tells
    // whether a write would go through.
    ExecuteText(database, "BEGIN IMMEDIATE", what);
    ExecuteText(database, "ROLLBACK", what);
}
