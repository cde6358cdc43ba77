#pragma once
// Making and checking puzzles for the bank with the core's one generation
// and rating loop.
#include <chrono>
#include <functional>

#include "server/bank/PuzzleBank.h"

class TRandomSource;
class TSU99Table;

// How long one puzzle may take before its size and level are called out of
// reach. Zero means no limit of that kind.
struct TMakeLimit {
    long long MaxAttempts = 0;
    std::chrono::milliseconds MaxTime{0};
};

enum class TMakeOutcome { Made, LimitReached, Stopped };

struct TMakeResult {
    TMakeOutcome Outcome = TMakeOutcome::Stopped;
    long long Attempts = 0;
    TBankPuzzle Puzzle; // set when made
};

// Generates puzzles of ASize columns and squares AWidth wide until one rates
// ALevel, the limit is reached, or AStopped (asked after every attempt)
// returns true.
TMakeResult MakeBankPuzzle(int ASize, int AWidth, int ALevel, const TMakeLimit& ALimit,
                           TRandomSource& ARandom, const std::function<bool()>& AStopped);

// APuzzle's givens as a bank key: one bit for a given, every candidate
// elsewhere, so one puzzle has one mask however it arrived.
QString GivensMask(const TSU99Table& APuzzle);

// The rating of a puzzle as the desktop program does it.
struct TRating {
    int Solutions = 0; // 0, 1, or 2 for two or more
    int Level = 0;
    QString Solution; // when there is exactly one
};
TRating RatePuzzle(const TSU99Table& APuzzle);
