#pragma once
// The mask string: every cell's candidate mask as four hexadecimal digits,
// column by column, top to bottom inside a column.
#include <optional>
#include <string>

#include "Table.h"

// AMasks as a mask string, as GetMaskString writes a grid.
std::string MaskString(const TPossibleBinMasks& AMasks);

// Where decoding a mask string stopped, for the download's diagnostic box.
struct TMaskStringFault {
    int X = 0;
    int Y = 0;
};

// Decodes the fields of an AColCount x AColCount grid from AText (characters
// after the last field are ignored). Raises Exception for a short text or a
// field that is not four hexadecimal digits, EPossibleBinMaskError for a 0000
// field; AFault, when given, receives the cell of the failing field.
TPossibleBinMasks DecodeMaskString(const std::string& AText, int AColCount,
                                   TMaskStringFault* AFault = nullptr);

// The first cell, column by column, whose field allows no value of an
// AColCount-value grid: 0000, or bits only above the value count (0200 on
// 9 x 9). Such a cell would be left without a candidate.
std::optional<TMaskStringFault> FindValuelessField(const TPossibleBinMasks& AMasks, int AColCount);

// Stores every mask of AMasks with SetPossible.
void SetMasks(TSU99Table& ATable, const TPossibleBinMasks& AMasks);

// Decodes AText completely, then stores every field with SetPossible; a text
// that does not decode leaves the grid untouched.
void SetMaskString(TSU99Table& ATable, const std::string& AText, TMaskStringFault* AFault = nullptr);
