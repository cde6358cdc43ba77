#pragma once
// Filling the bank with new puzzles of one size and level: the fill command,
// and the book when asked to make up what the bank lacks.
#include <iosfwd>

#include "server/bank/BankLocation.h"
#include "server/making/BankPuzzleMaker.h"

struct TFillOptions {
    int Size = 0;
    int Width = 0;
    int Level = 0;
    long long Count = 0;
    int Jobs = 1;
    TMakeLimit Limit;
};

// Generates AOptions.Count new puzzles into the bank at ALocation on
// AOptions.Jobs threads, says on AOut what it stored and on AErr what went
// wrong. Returns 0, or 1 when the limit was reached or the bank failed.
int FillBank(const TFillOptions& AOptions, const TBankLocation& ALocation, std::ostream& AOut,
             std::ostream& AErr);
