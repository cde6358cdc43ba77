#include "Settings.h"

#include "Defaults.h"

namespace {

QString& SettingsFileOverride() {
    static QString file;
    return file;
}

} // namespace

std::unique_ptr<QSettings> OpenSettings() {
    if (!SettingsFileOverride().isEmpty())
        return std::make_unique<QSettings>(SettingsFileOverride(), QSettings::IniFormat);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>("HKEY_LOCAL_MACHINE\\Software\\Tavlora", QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Tavlora", "Zendrik");
#endif
}

void SetSettingsFile(const QString& AFile) {
    SettingsFileOverride() = AFile;
}

QString PuzzleServerBaseURL() {
    // The variable points one run at another server (./dev run sets it to
    // the local one it starts) and is never written to the store.
    QString chosen = qEnvironmentVariable(PuzzleServerVariable);
    if (chosen.isEmpty()) chosen = OpenSettings()->value("PuzzleServerBaseURL").toString();
    if (chosen.isEmpty()) return QString::fromUtf8(Defaults::PuzzleServerBaseURL);
    return chosen.endsWith('/') ? chosen : chosen + '/';
}
