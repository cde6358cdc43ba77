/*
 * Maps level numbers to names in English or French, and reads a level back from text given as its
 * English name in any case or as its digit.
 */
#include "solver/LevelNames.h"

#include <array>
#include <cctype>
#include <cstddef>

namespace {

constexpr std::array<std::array<const char*, 5>, 2> LevelNames{{
    {"Easy", "Medium", "Difficult", "Evil", "Unknown"},
    {"Facile", "Moyen", "Difficile", "Retord", "Inconnu"},
}};

std::string Lower(const std::string& AText) {
    std::string lower;
    for (const char c : AText)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

const char* LevelName(int ALevel, TLanguage ALanguage) {
    const auto& names = LevelNames[ALanguage == TLanguage::French ? 1 : 0];
    // Index 4 holds the unknown-level name, so negative or larger numbers never read past the
    // table.
    return names[ALevel >= 0 && ALevel < 4 ? static_cast<std::size_t>(ALevel) : 4];
}

std::optional<int> ParseLevelName(const std::string& AText) {
    // French names are not matched, and a digit must equal the text exactly, so " 2" gives
    // nothing.
    for (int level = 0; level < 4; ++level)
        if (Lower(AText) == Lower(LevelName(level, TLanguage::English)) || AText == std::to_string(level))
            return level;
    return std::nullopt;
}
