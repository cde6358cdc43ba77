#pragma once
// The bank of graded puzzles: one table keyed by the mask string, with size,
// square width, level, solution, times served, when it was added and the
// puzzle number.
//
// A TPuzzleBank is one connection, for the thread that made it. Threads that
// share a bank each open their own; the database keeps them consistent, and
// several server processes may share one PostgreSQL bank the same way.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "BankLocation.h"

struct TBankPuzzle {
    int Size = 0;     // column count
    int Width = 0;    // square width
    int Level = 0;    // 0 Easy .. 3 Evil
    QString Mask;     // givens only: one bit for a given, every candidate elsewhere
    QString Solution; // the solved grid row by row, one character per cell
};

// A puzzle as the bank holds it, for the book and for find.
struct TBankRecord {
    TBankPuzzle Puzzle;
    QString Number;
    qint64 Served = 0;
    QString Added; // ISO 8601, UTC
};

// What storing a puzzle came to.
enum class TBankAddResult {
    Stored,
    AlreadyThere,
    // Another puzzle has the same number: storing it would make the number
    // name two puzzles, so it is refused.
    NumberTaken,
};

struct TBankShelf {
    int Size = 0;
    int Width = 0;
    int Level = 0;
    qint64 Total = 0;
    qint64 NeverServed = 0;
};

// What a statement returned, every row read.
using TBankRows = std::vector<QVariantList>;

// The schema this program writes; a bank marked with a newer one is refused,
// an older one is upgraded in place when opened. Version 2 added the puzzle
// number.
inline constexpr int BankSchemaVersion = 2;

// How a bank is opened.
struct TBankOpening {
    enum class TMode {
        Create,   // folder, file and schema made on first use
        Existing, // an SQLite file must already be there ("no bank at PATH")
        ReadOnly, // as Existing, and nothing is ever written
    };
    TMode Mode = TMode::Create;
    // How long an SQLite statement waits for another connection's write lock.
    int BusyMilliseconds = 10000;
    // PostgreSQL's statement_timeout; 0 leaves the database's own.
    int StatementMilliseconds = 0;
};

class TPuzzleBank {
public:
    // Opens the bank. Raises TBankError, naming the bank, when that fails.
    explicit TPuzzleBank(const TBankLocation& ALocation, const TBankOpening& AOpening = {});
    ~TPuzzleBank();
    TPuzzleBank(const TPuzzleBank&) = delete;
    TPuzzleBank& operator=(const TPuzzleBank&) = delete;

    // Stores APuzzle with its puzzle number unless its mask is there already
    // or its number names another puzzle.
    TBankAddResult Add(const TBankPuzzle& APuzzle);
    // The mask of the least-served puzzle of that shape and level, counted as
    // served by the same statement; nothing when the bank has none.
    std::optional<QString> ServeNext(int ASize, int AWidth, int ALevel);
    // Puzzles of that shape and level never served yet.
    qint64 CountNeverServed(int ASize, int AWidth, int ALevel);
    // What the bank holds, by size, width and level.
    std::vector<TBankShelf> Shelves();
    // Raises TBankError unless the bank could take a write right now.
    void ProbeWrite();
    // Writes the whole SQLite bank, as of one moment, into the new file AFile.
    void BackUp(const QString& AFile);

    // The puzzle numbered ANumber (as PuzzleNumber writes it), if any.
    std::optional<TBankRecord> FindByNumber(const QString& ANumber);
    // Up to ACount puzzles of that shape and level, least served first, in
    // the order downloads take them.
    std::vector<TBankRecord> LeastServed(int ASize, int AWidth, int ALevel, int ACount);
    // Counts each of those puzzles as served once more, all or none.
    void MarkServed(const std::vector<QString>& ANumbers);

private:
    class TStatements;
    const struct TDialect& Dialect() const;
    // Opens the connection again; false when that fails.
    bool Reconnect();
    // Runs a prepared statement to its end; a failure raises TBankError
    // naming the bank.
    TBankRows Execute(QSqlQuery TStatements::*AStatement, std::initializer_list<QVariant> AValues,
                      const char* AWhat);
    // Checkpoints an SQLite log grown past its limit.
    void KeepLogSmall();
    // The connection, for the lookups that are not on the download path.
    QSqlDatabase Connection() const;
    QString FConnection;
    QString FDescription;
    QString FLogPath; // the SQLite -wal file; empty for PostgreSQL and read-only banks
    TBankOpening FOpening;
    bool FPostgreSQL = false;
    std::unique_ptr<TStatements> FStatements;
};
