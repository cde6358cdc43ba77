#pragma once
// Puzzles for the print tests, built from a known complete grid so that the
// expected givens and solution are plain to see.
#include <functional>
#include <string>

// Value 1..AColCount of cell (AX, AY) of a complete grid whose squares are
// AWidth columns wide: ((y mod h) * w + y div h + x) mod n + 1.
int PatternValue(int AColCount, int AWidth, int AX, int AY);

// The mask string of that grid with the cells where ABlank holds left
// empty (all candidates).
std::string PatternMasks(int AColCount, int AWidth, const std::function<bool(int, int)>& ABlank);

// The printed values of APattern's cells where AShown holds, row by row.
std::string ReadingOrder(int AColCount, int AWidth, const std::function<bool(int, int)>& AShown);
