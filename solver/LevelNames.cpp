#include "solver/LevelNames.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<std::array<const char*, 5>, 2> LevelNames{{
    {"Easy", "Medium", "Difficult", "Evil", "Unknown"},
    {"Facile", "Moyen", "Difficile", "Retord", "Inconnu"},
}};

} // namespace

const char* LevelName(int ALevel, TLanguage ALanguage) {
    const auto& names = LevelNames[ALanguage == TLanguage::French ? 1 : 0];
    return names[ALevel >= 0 && ALevel < 4 ? static_cast<std::size_t>(ALevel) : 4];
}
