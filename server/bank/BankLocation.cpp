#include "BankLocation.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace {

// Only libpq settings that change how the connection is made, never what it
// runs: a bank URL must not smuggle in anything else. The keep-alive and
// tcp_user_timeout settings find a dead link, which a statement time-out
// cannot: the statement never reaches the server to be timed.
const char* const kAllowedOptions[] = {"sslmode",           "sslrootcert",         "connect_timeout",
                                       "application_name",  "keepalives",          "keepalives_idle",
                                       "keepalives_interval", "keepalives_count",  "tcp_user_timeout"};

bool IsAllowedOption(const QString& AKey) {
    for (const char* allowed : kAllowedOptions)
        if (AKey == QLatin1String(allowed)) return true;
    return false;
}

} // namespace

TBankLocation TBankLocation::Parse(const QString& AText) {
    TBankLocation location;
    if (!AText.startsWith("postgresql://") && !AText.startsWith("postgres://")) {
        if (AText.isEmpty()) throw TBankError("the database path is empty");
        location.Path = AText;
        return location;
    }
    const QUrl url(AText, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw TBankError("not a PostgreSQL URL of the form postgresql://user@host:port/dbname");
    location.Kind = TKind::PostgreSQL;
    location.Host = url.host();
    location.Port = url.port(5432);
    location.User = url.userName();
    location.Password = url.password();
    location.DatabaseName = url.path().mid(1);
    if (location.DatabaseName.isEmpty() || location.DatabaseName.contains('/'))
        throw TBankError("the PostgreSQL URL names no database (postgresql://user@host:port/dbname)");
    QStringList options;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (!IsAllowedOption(key))
            throw TBankError("unsupported PostgreSQL URL option '" + key.toStdString() + "'");
        // Qt hands the options to libpq joined by spaces: a value with a
        // space, quote or separator could add a setting of its own.
        static const QRegularExpression plain("^[A-Za-z0-9_./-]+$");
        if (!plain.match(value).hasMatch())
            throw TBankError("the PostgreSQL URL option '" + key.toStdString() + "' has an unusable value");
        options << key + '=' + value;
    }
    location.ConnectOptions = options.join(';');
    return location;
}

QString TBankLocation::DefaultPath() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // The XDG rules ignore a relative value.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + "/.local/share";
    return base + "/zendrik/bank.sqlite";
}

QString TBankLocation::Describe() const {
    if (Kind == TKind::SQLite) return Path;
    return QString("postgresql://%1@%2:%3/%4").arg(User, Host).arg(Port).arg(DatabaseName);
}
