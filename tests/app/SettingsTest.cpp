/*
 * Checks how PuzzleServerBaseURL() picks the server address. The environment variable wins, then
 * the stored setting, then the built-in default, and a trailing slash is added when one is
 * missing. Each case uses a fresh settings file and checks that the variable never gets written
 * into it.
 */
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/Defaults.h"
#include "app/Settings.h"

TEST(SettingsTest, EnvironmentVariableOverridesTheStoredServerForTheRunOnly) {
    struct TCase {
        const char* Variable;
        const char* Stored;
        QString Expected;
    };
    // An empty variable counts as unset, so the first case falls back to the default.
    const TCase cases[] = {
        {"", "", Defaults::PuzzleServerBaseURL},
        {"", "http://stored.example/base", "http://stored.example/base/"},
        {"http://127.0.0.1:8123/", "http://stored.example/", "http://127.0.0.1:8123/"},
        {"http://127.0.0.1:8123", "", "http://127.0.0.1:8123/"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Variable);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString file = dir.filePath("settings.ini");
        SetSettingsFile(file);
        if (*c.Stored) OpenSettings()->setValue("PuzzleServerBaseURL", c.Stored);
        qputenv(PuzzleServerVariable, c.Variable);
        EXPECT_EQ(PuzzleServerBaseURL(), c.Expected);
        qunsetenv(PuzzleServerVariable);
        // Nothing of the variable reaches the store.
        EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("PuzzleServerBaseURL").toString(), c.Stored);
        SetSettingsFile(QString());
    }
}
