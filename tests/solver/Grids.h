#pragma once
// Small helpers for building solver fixtures.
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "model/Sudoku.h"

// The mask of the given values.
uint16_t Bits(std::initializer_list<int> AValues);

// Sets AColCount x AColCount geometry (width AWidth, 0 = default) and the
// cells from ARows, row by row, one SetText character per cell.
void SetGrid(TSU99Table& ATable, int AColCount, int AWidth, const std::string& ARows);

struct TCellMask {
    int X;
    int Y;
    uint16_t Mask;
};
// Stores each mask with SetPossible.
void SetMasks(TSU99Table& ATable, std::initializer_list<TCellMask> AMasks);

// Every cell keeps its candidates but its stored word loses the bits above
// its value count, as after a removal.
void Normalise(TSU99Table& ATable);

std::vector<TStepCode> Codes(const TSU99Table& ATable);

// A random complete valid grid of the table's geometry (values 1..N), as
// values indexed [y][x].
std::vector<std::vector<int>> RandomSolution(int AColCount, int AWidth, std::mt19937& ARandom);

// APuzzle set to the geometry of ASolution (width AWidth) with each of its
// values given at chance AKeep, then, with AWrongGiven, one random cell
// given a wrong value, which logic or branching must run into.
void SetRandomGivens(TSU99Table& APuzzle, const std::vector<std::vector<int>>& ASolution, int AWidth,
                     double AKeep, bool AWrongGiven, std::mt19937& ARandom);
