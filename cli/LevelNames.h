#pragma once
// English names of the difficulty levels 0 to 3; any other number is "Unknown".
#include <string>

std::string EnglishLevelName(int ALevel);
