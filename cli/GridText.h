#pragma once
// The grid as the command-line tool writes it.
#include <string>

#include "model/Table.h"

// The grid row by row, row 0 first, one GetText character per cell ('.' when
// the cell holds no single value).
std::string GridToChars(const TSU99Table& ATable);
