#pragma once
// solve --stats: how many steps of each technique the rating took.
#include <string>
#include <vector>

#include "model/Table.h"

struct TTechniqueCount {
    const char* Name;    // as the plain output writes it: "naked subsets"
    const char* JsonKey; // "nakedSubsets"
    int Count = 0;
};

// The steps of ARated's own log, the ones its level is scored from, per
// technique in the solver's order, then the guesses of the whole tree.
std::vector<TTechniqueCount> TechniqueCounts(const TSU99Table& ARated);
