#include <QDir>
#include <gtest/gtest.h>

#include "server/bank/BankLocation.h"

namespace {

using TKind = TBankLocation::TKind;

TEST(BankLocationTest, PathsAndPostgreSQLUrlsAreTakenApart) {
    struct TCase {
        QString Text;
        TKind Kind;
        QString Path, Host;
        int Port;
        QString User, Password, DatabaseName, Options;
    };
    const TCase cases[] = {
        {"bank.sqlite", TKind::SQLite, "bank.sqlite", "", 5432, "", "", "", ""},
        {"/srv/zendrik/bank.sqlite", TKind::SQLite, "/srv/zendrik/bank.sqlite", "", 5432, "", "", "", ""},
        {"postgresql://zen@db.internal:5433/puzzles", TKind::PostgreSQL, "", "db.internal", 5433, "zen", "",
         "puzzles", ""},
        {"postgres://zen:s3cret@10.0.0.7/puzzles?sslmode=require&connect_timeout=5", TKind::PostgreSQL, "",
         "10.0.0.7", 5432, "zen", "s3cret", "puzzles", "sslmode=require;connect_timeout=5"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const TBankLocation location = TBankLocation::Parse(c.Text);
        EXPECT_EQ(location.Kind, c.Kind);
        EXPECT_EQ(location.Path, c.Path);
        EXPECT_EQ(location.Host, c.Host);
        EXPECT_EQ(location.Port, c.Port);
        EXPECT_EQ(location.User, c.User);
        EXPECT_EQ(location.Password, c.Password);
        EXPECT_EQ(location.DatabaseName, c.DatabaseName);
        EXPECT_EQ(location.ConnectOptions, c.Options);
        EXPECT_FALSE(location.Describe().contains("s3cret"));
    }
}

TEST(BankLocationTest, UnusableLocationsAreRefused) {
    const QString refused[] = {
        "",
        "postgresql://zen@db.internal",                                  // no database
        "postgresql://zen@db.internal/a/b",                              // not one database name
        "postgresql:///puzzles",                                         // no host
        "postgresql://zen@db.internal/puzzles?options=-c%20x%3Dy",       // an option that changes what runs
        "postgresql://zen@db.internal/puzzles?sslmode=require%20user=x", // a value that adds a setting
    };
    for (const QString& text : refused) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_THROW(TBankLocation::Parse(text), TBankError);
    }
}

TEST(BankLocationTest, DefaultBankFollowsXdgDataHome) {
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    const std::pair<const char*, QString> cases[] = {
        {"/data/user", "/data/user/zendrik/bank.sqlite"},
        {"", QDir::homePath() + "/.local/share/zendrik/bank.sqlite"},
        {"relative/ignored", QDir::homePath() + "/.local/share/zendrik/bank.sqlite"},
    };
    for (const auto& [variable, expected] : cases) {
        qputenv("XDG_DATA_HOME", variable);
        EXPECT_EQ(TBankLocation::DefaultPath(), expected) << variable;
    }
    qputenv("XDG_DATA_HOME", saved);
}

} // namespace
