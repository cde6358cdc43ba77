#pragma once
// English names of the difficulty levels 0 to 3; any other number is "Unknown".
#include <optional>
#include <string>

std::string EnglishLevelName(int ALevel);

// A level given on a command line: its English name in any case, or 0 to 3.
std::optional<int> ParseLevelName(const std::string& AText);
