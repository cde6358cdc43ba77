#include "PuzzleBank.h"

#include "BankNumbers.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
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

QString NewConnectionName() {
    static std::atomic<int> next{0};
    return QString("zendrik-bank-%1").arg(next++);
}

[[noreturn]] void Fail(const QString& AWhat, const QSqlError& AError) {
    throw TBankError((AWhat + ": " + AError.text()).toStdString());
}

const TDialect kSQLite{"added TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))", ""};
const TDialect kPostgreSQL{"added TIMESTAMPTZ NOT NULL DEFAULT now()", " FOR UPDATE SKIP LOCKED"};

} // namespace

// Prepared once per connection: the download path runs ServeNext thousands
// of times a second.
class TPuzzleBank::TStatements {
public:
    TStatements(const QSqlDatabase& ADatabase, const TDialect& ADialect)
        : Add(ADatabase), Serve(ADatabase), Count(ADatabase), Shelves(ADatabase) {
        // Either a stored mask or a stored number leaves the row out.
        Prepare(Add, "INSERT INTO puzzles (mask, size, width, level, solution, number) "
                     "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING");
        // The pick and the count are one statement, so two clients can never
        // both take the same least-served puzzle. On PostgreSQL, rows another
        // transaction is serving are skipped, and under repeatable read a row
        // served meanwhile makes the statement fail and run again instead of
        // being served twice.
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
        if (!AQuery.prepare(AText)) Fail("cannot prepare a bank query", AQuery.lastError());
    }
};

namespace {

void Execute(QSqlDatabase& ADatabase, const QString& AText) {
    QSqlQuery query(ADatabase);
    if (!query.exec(AText)) Fail("cannot set up the bank", query.lastError());
}

// Runs AQuery with AValues bound, again while PostgreSQL reports a lost race.
void Run(QSqlQuery& AQuery, std::initializer_list<QVariant> AValues, const char* AWhat) {
    for (int attempt = 0;; ++attempt) {
        int index = 0;
        for (const QVariant& value : AValues)
            AQuery.bindValue(index++, value);
        if (AQuery.exec()) return;
        if (AQuery.lastError().nativeErrorCode() != kSerializationFailure || attempt == kRetries)
            Fail(AWhat, AQuery.lastError());
    }
}

// Settings of a connection, set again whenever it is opened.
void SetUpSession(QSqlDatabase& ADatabase, bool APostgreSQL) {
    if (APostgreSQL) {
        Execute(ADatabase, "SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    } else {
        // One writer and many readers at once; a crash loses at most the
        // last served counts, never the bank.
        Execute(ADatabase, "PRAGMA journal_mode=WAL");
        Execute(ADatabase, "PRAGMA synchronous=NORMAL");
    }
}

void CreateSchema(QSqlDatabase& ADatabase, const TDialect& ADialect, bool APostgreSQL) {
    // Two servers starting on one new PostgreSQL bank must not both create it.
    if (APostgreSQL) Execute(ADatabase, "SELECT pg_advisory_lock(7283401)");
    Execute(ADatabase, "CREATE TABLE IF NOT EXISTS bank_schema (version INTEGER NOT NULL)");
    Execute(ADatabase, QString("CREATE TABLE IF NOT EXISTS puzzles ("
                               "mask TEXT PRIMARY KEY, size INTEGER NOT NULL, width INTEGER NOT NULL, "
                               "level INTEGER NOT NULL, solution TEXT NOT NULL, "
                               "served BIGINT NOT NULL DEFAULT 0, %1)")
                           .arg(ADialect.AddedColumn));
    Execute(ADatabase,
            "CREATE INDEX IF NOT EXISTS puzzles_next ON puzzles (size, width, level, served, added, mask)");
    QSqlQuery version(ADatabase);
    if (!version.exec("SELECT MAX(version) FROM bank_schema") || !version.next())
        Fail("cannot read the bank's schema version", version.lastError());
    const QVariant found = version.value(0);
    if (found.isNull()) {
        // The tables above are version 1's; the upgrade below does the rest.
        Execute(ADatabase, "INSERT INTO bank_schema (version) VALUES (1)");
    } else if (found.toInt() > BankSchemaVersion) {
        if (APostgreSQL) Execute(ADatabase, "SELECT pg_advisory_unlock(7283401)");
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
            if (APostgreSQL) Execute(ADatabase, "SELECT pg_advisory_unlock(7283401)");
            throw;
        }
    }
    if (APostgreSQL) Execute(ADatabase, "SELECT pg_advisory_unlock(7283401)");
}

} // namespace

TPuzzleBank::TPuzzleBank(const TBankLocation& ALocation)
    : FConnection(NewConnectionName()), FPostgreSQL(ALocation.Kind == TBankLocation::TKind::PostgreSQL) {
    QSqlDatabase database = QSqlDatabase::addDatabase(FPostgreSQL ? "QPSQL" : "QSQLITE", FConnection);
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
            const QString folder = QFileInfo(ALocation.Path).absolutePath();
            if (!QDir().mkpath(folder))
                throw TBankError(("cannot create the folder " + folder).toStdString());
            database.setDatabaseName(ALocation.Path);
            // Other connections (the stock's thread, another process) may hold
            // the write lock for a moment.
            database.setConnectOptions("QSQLITE_BUSY_TIMEOUT=10000");
        }
        if (!database.open()) Fail("cannot open the bank " + ALocation.Describe(), database.lastError());
        SetUpSession(database, FPostgreSQL);
        CreateSchema(database, Dialect(), FPostgreSQL);
        FStatements = std::make_unique<TStatements>(database, Dialect());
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
        SetUpSession(database, FPostgreSQL);
        FStatements = std::make_unique<TStatements>(database, Dialect());
    } catch (const TBankError&) {
        FStatements.reset();
        return false;
    }
    return true;
}

QSqlQuery& TPuzzleBank::Execute(QSqlQuery TStatements::*AStatement, std::initializer_list<QVariant> AValues,
                                const char* AWhat) {
    // A database restarted under a running server leaves a dead connection:
    // a failed statement runs once more on a new one before the error stands.
    if (FStatements) {
        try {
            Run(FStatements.get()->*AStatement, AValues, AWhat);
            return FStatements.get()->*AStatement;
        } catch (const TBankError&) {
            if (!Reconnect()) throw;
        }
    } else if (!Reconnect()) {
        throw TBankError(std::string(AWhat) + ": the bank cannot be reached");
    }
    Run(FStatements.get()->*AStatement, AValues, AWhat);
    return FStatements.get()->*AStatement;
}

TBankAddResult TPuzzleBank::Add(const TBankPuzzle& APuzzle) {
    const QString number = BankPuzzleNumber(APuzzle.Size, APuzzle.Width, APuzzle.Mask);
    QSqlQuery& query =
        Execute(&TStatements::Add,
                {APuzzle.Mask, APuzzle.Size, APuzzle.Width, APuzzle.Level, APuzzle.Solution, number},
                "cannot store a puzzle");
    if (query.numRowsAffected() == 1) return TBankAddResult::Stored;
    QSqlDatabase database = Connection();
    return BankHoldsMask(database, APuzzle.Mask) ? TBankAddResult::AlreadyThere : TBankAddResult::NumberTaken;
}

std::optional<QString> TPuzzleBank::ServeNext(int ASize, int AWidth, int ALevel) {
    QSqlQuery& query =
        Execute(&TStatements::Serve, {ASize, AWidth, ALevel}, "cannot take a puzzle from the bank");
    std::optional<QString> mask;
    if (query.next()) mask = query.value(0).toString();
    query.finish();
    return mask;
}

qint64 TPuzzleBank::CountNeverServed(int ASize, int AWidth, int ALevel) {
    QSqlQuery& query =
        Execute(&TStatements::Count, {ASize, AWidth, ALevel}, "cannot count the bank's puzzles");
    const qint64 count = query.next() ? query.value(0).toLongLong() : 0;
    query.finish();
    return count;
}

std::vector<TBankShelf> TPuzzleBank::Shelves() {
    QSqlQuery& query = Execute(&TStatements::Shelves, {}, "cannot read what the bank holds");
    std::vector<TBankShelf> shelves;
    while (query.next())
        shelves.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(),
                           query.value(3).toLongLong(), query.value(4).toLongLong()});
    query.finish();
    return shelves;
}
