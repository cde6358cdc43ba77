#pragma once
// The techniques in the form the solve driver runs them: units whose bit is
// clear in the marks are known to hold nothing and are skipped, which gives
// the same answers as a full scan. Without marks (nullptr, or every bit set)
// they are the public techniques of TSU99Table.
#include <cstdint>

#include "SquareLines.h"
#include "UnitMarks.h"
#include "model/Table.h"

// An emptied cell raises, or with AEmptied sets it and ends the call.
template <typename TUnitList>
bool EliminateInUnits(TSU99Table& ATable, const TUnitList& AUnits, TStepCode ACode, uint16_t AExamine,
                      bool* AEmptied);
bool SolveHiddenSinglesMarked(TSU99Table& ATable, TUnitMarks* AMarks);
// ABands: one bit per band of squares (ARows) or stack (columns); ALines
// read from the table as it is.
bool SolvePointingMarked(TSU99Table& ATable, bool ARows, uint16_t* ABands, const TSquareLines& ALines);
bool SolveClaimingMarked(TSU99Table& ATable, bool ARows, uint16_t* ABands, const TSquareLines& ALines);
bool SolveNakedSubsetsMarked(TSU99Table& ATable, TUnitMarks::TKinds* AMarks);
bool SolveHiddenSubsetsMarked(TSU99Table& ATable, TUnitMarks::TKinds* AMarks);
// AValues: one bit per value to look at (TUnitMarks::XWingValues).
bool SolveXWingsMarked(TSU99Table& ATable, uint16_t* AValues);
