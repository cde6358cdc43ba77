#pragma once
// The names of the difficulty levels in the two languages of the system,
// written once for the desktop program, the command-line tool and the
// explanations.
#include <cstdint>
#include <optional>
#include <string>

// The numbers match the saved language setting: 0 English, 1 French.
enum class TLanguage : uint8_t { English = 0, French = 1 };

// The name of level 0..3 ("Easy" ... "Evil"); any other number gives the
// name of an unknown level ("Unknown", "Inconnu").
const char* LevelName(int ALevel, TLanguage ALanguage);

// A level given on a command line: its English name in any case, or 0 to 3.
std::optional<int> ParseLevelName(const std::string& AText);
