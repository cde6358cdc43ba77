#include "LevelNames.h"

std::string EnglishLevelName(int ALevel) {
    static const char* const names[] = {"Easy", "Medium", "Difficult", "Evil", "Unknown"};
    return names[ALevel >= 0 && ALevel <= 3 ? ALevel : 4];
}
