/*
 * Maps difficulty levels 0 to 3 to English names and back. Parsing accepts a name in any letter
 * case, or the bare digit: "EVIL" and "3" both give 3, "03" gives nothing.
 */
#include "LevelNames.h"

#include <cctype>

std::string EnglishLevelName(int ALevel) {
    static const char* const names[] = {"Easy", "Medium", "Difficult", "Evil", "Unknown"};
    // Any level outside 0..3, negatives included, picks the trailing "Unknown".
    return names[ALevel >= 0 && ALevel <= 3 ? ALevel : 4];
}

namespace {

std::string Lower(const std::string& AText) {
    std::string lower;
    for (char c : AText)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

std::optional<int> ParseLevelName(const std::string& AText) {
    for (int level = 0; level < 4; ++level)
        if (Lower(AText) == Lower(EnglishLevelName(level)) || AText == std::to_string(level)) return level;
    return std::nullopt;
}
