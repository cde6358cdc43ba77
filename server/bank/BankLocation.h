#pragma once
// Where the puzzle bank lives: an SQLite file, or a PostgreSQL database that
// several server instances share.
#include <QString>
#include <stdexcept>

// A bank that cannot be opened, read or written; the message says why.
class TBankError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TBankLocation {
    enum class TKind { SQLite, PostgreSQL };
    TKind Kind = TKind::SQLite;
    QString Path; // SQLite file
    // PostgreSQL connection. An empty password lets libpq look in
    // PGPASSWORD or ~/.pgpass, which keeps it off the command line.
    QString Host;
    int Port = 5432;
    QString User;
    QString Password;
    QString DatabaseName;
    QString ConnectOptions; // libpq options taken from the URL's query (sslmode, ...)

    // "postgresql://user[:password]@host[:port]/dbname[?sslmode=...]" or a
    // file path. Raises TBankError for a URL it cannot use.
    static TBankLocation Parse(const QString& AText);
    // $XDG_DATA_HOME/zendrik/bank.sqlite, or ~/.local/share/zendrik/bank.sqlite.
    static QString DefaultPath();
    // For messages and logs: never shows the password.
    QString Describe() const;
};
