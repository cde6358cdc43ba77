#pragma once
// The puzzle number: a short name for a puzzle that anyone can read out,
// type in and find again. It depends only on the column count, the square
// width and the givens, so a puzzle has the same number in the bank, on
// paper, in the tool's output and on every machine.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Types.h"

class TSU99Table;

// Twelve symbols of Crockford's base32 (no I, L, O or U), 60 bits of the hash:
// a bank of a million puzzles holds a colliding pair with a chance of about
// 4 in 10 million (n^2 / 2^61), where 8 symbols (40 bits) would collide in
// more than a third of such banks.
inline constexpr int PuzzleNumberLength = 12;

// The number of the puzzle whose cells hold AMasks, on a grid of
// AMasks.size() columns with squares AInsideTableWidth wide. A cell with
// exactly one candidate among the grid's values is a given; any other cell
// counts as empty, whatever candidates it carries, so a puzzle written with
// FFFF or 01FF for an empty 9 x 9 cell keeps one number.
std::string PuzzleNumber(const TPossibleBinMasks& AMasks, int AInsideTableWidth);

// The number of ATable's current grid, by the same rule.
std::string PuzzleNumber(const TSU99Table& ATable);

// AText as a puzzle number, read the way Crockford's base32 is meant to be
// typed: either case, I and L for 1, O for 0, hyphens and spaces ignored.
// Nothing when it is not twelve symbols.
std::optional<std::string> ParsePuzzleNumber(std::string_view AText);

// SipHash-2-4 of ALength bytes at AData under the 16-byte AKey, as its
// authors define it (little-endian words).
uint64_t SipHash24(const uint8_t (&AKey)[16], const uint8_t* AData, size_t ALength);
