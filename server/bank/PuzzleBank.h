#pragma once
// The bank of graded puzzles: one table keyed by the mask string, with size,
// square width, level, solution, times served and when it was added.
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

struct TBankShelf {
    int Size = 0;
    int Width = 0;
    int Level = 0;
    qint64 Total = 0;
    qint64 NeverServed = 0;
};

// The schema this program writes; a bank marked with a newer one is refused.
inline constexpr int BankSchemaVersion = 1;

class TPuzzleBank {
public:
    // Opens the bank, creating its folder, file and schema on first use.
    // Raises TBankError when that fails.
    explicit TPuzzleBank(const TBankLocation& ALocation);
    ~TPuzzleBank();
    TPuzzleBank(const TPuzzleBank&) = delete;
    TPuzzleBank& operator=(const TPuzzleBank&) = delete;

    // Stores APuzzle unless its mask is there already; true when stored.
    bool Add(const TBankPuzzle& APuzzle);
    // The mask of the least-served puzzle of that shape and level, counted as
    // served by the same statement; nothing when the bank has none.
    std::optional<QString> ServeNext(int ASize, int AWidth, int ALevel);
    // Puzzles of that shape and level never served yet.
    qint64 CountNeverServed(int ASize, int AWidth, int ALevel);
    // What the bank holds, by size, width and level.
    std::vector<TBankShelf> Shelves();

private:
    class TStatements;
    const struct TDialect& Dialect() const;
    // Opens the connection again; false when that fails.
    bool Reconnect();
    QSqlQuery& Execute(QSqlQuery TStatements::*AStatement, std::initializer_list<QVariant> AValues,
                       const char* AWhat);
    QString FConnection;
    bool FPostgreSQL = false;
    std::unique_ptr<TStatements> FStatements;
};
