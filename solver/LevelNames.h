#pragma once
// The names of the difficulty levels in the two languages of the system,
// written once for the desktop program, the command-line tool and the
// explanations.
#include <cstdint>

// The numbers match the saved language setting: 0 English, 1 French.
enum class TLanguage : uint8_t { English = 0, French = 1 };

// The name of level 0..3 ("Easy" ... "Evil"); any other number gives the
// name of an unknown level ("Unknown", "Inconnu").
const char* LevelName(int ALevel, TLanguage ALanguage);
