#pragma once
// Options that name a puzzle's geometry or level, read alike by every command
// that takes them.
#include <optional>
#include <string>

#include "ArgParser.h"

// The value of --level as a level number 0 to 3, nothing when it is absent;
// raises TUsageError for anything but a level name or number.
std::optional<int> LevelOption(const TParsedArgs& AArgs);

// Why a grid of ASize columns with squares AWidth wide (0: the usual width)
// cannot be made, in the model's words; nothing when it can.
std::optional<std::string> GeometryProblem(int ASize, int AWidth);
