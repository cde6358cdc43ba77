#pragma once
// The step codes of the solve log. Each code is written by one method of
// TSU99Table, and TSU99Table::Level (solver/Level.cpp) weighs them into a
// level; the numbers are part of what the log stores and what zendrik-cli
// prints, so they never change.
#include <cstdint>

enum class TStepCode : uint8_t {
    SolveStart = 0,           // Solve: before any technique
    Solved = 1,               // Solve: solved at the end of the logic loop
    EliminateInCol = 2,       // EliminateInCols: solved values removed in one column
    EliminateInRow = 3,       // EliminateInRows
    EliminateInSquare = 4,    // EliminateInSquares
    HiddenSingleInSquare = 5, // SolveHiddenSingles
    HiddenSingleInRow = 6,
    HiddenSingleInCol = 7,
    PointingRow = 8,  // SolvePointing, row form
    PointingCol = 9,  // SolvePointing, column form
    ClaimingRow = 10, // SolveClaiming, row form
    ClaimingCol = 11, // SolveClaiming, column form
    NakedSubset = 12,
    HiddenSubset = 13, // logged without points
    XWing = 14,
    Unused15 = 15,      // never written; the level still counts a slot for it
    BranchStart = 16,   // first entry of a branch child, before its value is set
    Contradiction = 17, // a repeated value, or an exception left the logic loop
};

// Codes run from 0 to StepCodeCount - 1.
constexpr int StepCodeCount = 18;

constexpr uint8_t StepCodeNumber(TStepCode ACode) {
    return static_cast<uint8_t>(ACode);
}
