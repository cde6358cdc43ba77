#pragma once
// The difficulty level with the figures that decide it, so that what
// TSU99Table::Level answers can also be explained.
#include <array>
#include <cstdint>

#include "model/StepCodes.h"
#include "model/Table.h"

// Which test of the level chose the answer, in the order they are tried.
enum class TLevelRule : uint8_t {
    ScoreOver25,         // Evil
    HiddenSubsetOrXWing, // Evil: any such step
    Claiming,            // Difficult: any claiming step
    ScoreUnder3,         // Easy
    ScoreOver8,          // Difficult
    ScoreFrom3To8,       // Medium
};

struct TLevelScore {
    std::array<int, StepCodeCount> Count{}; // log entries per step code
    int Entries = 0;                        // log entries
    int Empty = 0;                          // unsolved cells of the root
    // The terms of the score, in the order they are added.
    int EmptyTerm = 0;                 // (Empty - 30) / 30
    int EntriesTerm = 0;               // Entries / 50
    int PointingTerm = 0;              // 2 per pointing step
    int ClaimingTerm = 0;              // 5 per claiming step
    std::array<int, 3> SinglesTerms{}; // hidden singles in squares, rows, columns: 1 per 4
    int NakedSubsetTerm = 0;           // 5 per naked subset step
    int Score = 0;
    TLevelRule Rule = TLevelRule::ScoreUnder3;
    uint8_t Level = 0;
};

// The level of ATable's own log and its root's unsolved cells.
TLevelScore ScoreLevel(const TSU99Table& ATable);
