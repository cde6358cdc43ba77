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

bool WriteSetting(const QString& AKey, const QVariant& AValue) {
    const std::unique_ptr<QSettings> store = OpenSettings();
    if (store->status() != QSettings::NoError || !store->isWritable()) return false;
    store->setValue(AKey, AValue);
    store->sync();
    return store->status() == QSettings::NoError;
}

void SetSettingsFile(const QString& AFile) {
    SettingsFileOverride() = AFile;
}

QString PuzzleServerBaseURL() {
    const QString stored = OpenSettings()->value("PuzzleServerBaseURL").toString();
    if (stored.isEmpty()) return QString::fromUtf8(Defaults::PuzzleServerBaseURL);
    return stored.endsWith('/') ? stored : stored + '/';
}
