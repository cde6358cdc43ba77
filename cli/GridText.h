#pragma once
// Text forms the command-line tool writes.
#include <string>

#include "model/Table.h"

// The grid row by row, row 0 first, one GetText character per cell ('.' when
// the cell holds no single value).
std::string GridToChars(const TSU99Table& ATable);

// AMasks as a mask string: four upper-case hexadecimal digits per cell,
// column by column, top to bottom inside a column.
std::string MasksToString(const TPossibleBinMasks& AMasks);
