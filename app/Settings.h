#pragma once
// The settings store. On Windows: HKEY_LOCAL_MACHINE\Software\Tavlora in the
// registry; elsewhere an INI file in the user's configuration folder
// (~/.config/Tavlora/Zendrik.ini). Tests point it at a file of their own.
#include <QSettings>
#include <QString>
#include <memory>

// Opens the store; check status() and isWritable() before trusting it.
std::unique_ptr<QSettings> OpenSettings();

// Replaces the store by the INI file AFile (tests); an empty name restores the default.
void SetSettingsFile(const QString& AFile);

// The puzzle server's base URL, ending in "/": the environment variable
// ZENDRIK_PUZZLE_SERVER when set, else the stored override, else the default.
QString PuzzleServerBaseURL();
inline constexpr const char* PuzzleServerVariable = "ZENDRIK_PUZZLE_SERVER";
