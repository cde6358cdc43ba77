#pragma once
// Plain sentences for a solve: one per step of the log, the guesses of the
// branching with their outcome, and the level with the figures behind it.
// The command-line tool's explain prints them; the desktop program's hint
// shows the sentence of the first step that places or removes something
// and selects the cell it concerns.
#include <optional>
#include <string>
#include <vector>

#include "model/Table.h"
#include "model/Types.h"
#include "solver/LevelNames.h"

struct TStepExplanation {
    std::string Sentence;
    // Cells the step changed: cells it solved first, then cells that only
    // lost candidates, each list column by column.
    TPointArray Changed;
    // True when some cell got a value or lost a candidate.
    bool Changes = false;
    // True for the first entry of a branch child once its value is set: the
    // value was tried, not deduced.
    bool Guess = false;
};

// The explanation of one log entry AStep of a grid of square width
// AInsideTableWidth, given the masks just before it (the previous entry's
// masks; for the first entry, its own). Cells are named "r3c5" in English
// and "L3C5" in French, rows and columns counted from 1, values written as
// the board writes them.
TStepExplanation ExplainStep(const TSUSolveStateTable& AStep, const TPossibleBinMasks& ABefore,
                             int AInsideTableWidth, TLanguage ALanguage);

// Why ATable has the level it has: the level name, the score with its
// non-zero terms, and the test that chose the level.
std::string ExplainLevel(const TSU99Table& ATable, TLanguage ALanguage);

// Every step of the solve that left its log and tree on ARated, one line
// each, oldest first: the entries of its own log, then each branch child
// as a guess with its outcome followed by the child's own steps, indented
// two spaces per level of branching.
std::vector<std::string> ExplainSolve(const TSU99Table& ARated, TLanguage ALanguage);

// "value 1 repeats in row 1" for the first value that two solved cells of
// one unit share, rows first, then columns, then squares; nothing when
// every unit holds each value at most once.
std::optional<std::string> DescribeRepeatedValue(const TSU99Table& ATable, TLanguage ALanguage);
