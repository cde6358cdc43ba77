/*
 * Counts, for solve --stats, how many steps of each technique the root's log holds, followed by
 * the number of guesses in the whole branch tree. Each technique is one row of a fixed table
 * listing its printed name, its JSON key and the step codes it covers. The table's order is the
 * output order. A step whose code is in no row is counted nowhere.
 */
#include "SolveStats.h"

#include <initializer_list>

#include "model/StepCodes.h"

namespace {

struct TTechnique {
    const char* Name;
    const char* JsonKey;
    std::initializer_list<TStepCode> Codes;
};

const TTechnique kTechniques[] = {
    {"eliminations",
     "eliminations",
     {TStepCode::EliminateInRow, TStepCode::EliminateInCol, TStepCode::EliminateInSquare}},
    {"hidden singles in squares", "hiddenSinglesInSquares", {TStepCode::HiddenSingleInSquare}},
    {"hidden singles in columns", "hiddenSinglesInColumns", {TStepCode::HiddenSingleInCol}},
    {"hidden singles in rows", "hiddenSinglesInRows", {TStepCode::HiddenSingleInRow}},
    {"pointing", "pointing", {TStepCode::PointingRow, TStepCode::PointingCol}},
    {"claiming", "claiming", {TStepCode::ClaimingRow, TStepCode::ClaimingCol}},
    {"naked subsets", "nakedSubsets", {TStepCode::NakedSubset}},
    {"hidden subsets", "hiddenSubsets", {TStepCode::HiddenSubset}},
    {"X-wings", "xWings", {TStepCode::XWing}},
};

// Every branch child is one value tried.
int Guesses(const TSU99Table& ATable) {
    // Recurses into every child, so all depths are counted. For example, a root with two children,
    // one of which has a child of its own, gives 2 + 1 = 3.
    int count = ATable.ChildCount();
    for (int i = 0; i < ATable.ChildCount(); ++i)
        count += Guesses(*ATable.GetChild(i));
    return count;
}

} // namespace

std::vector<TTechniqueCount> TechniqueCounts(const TSU99Table& ARated) {
    std::vector<TTechniqueCount> counts;
    for (const TTechnique& technique : kTechniques) {
        TTechniqueCount count{technique.Name, technique.JsonKey};
        // Only the root's own log is scanned. Steps made inside branch children show up only
        // through the guess count.
        for (int i = 0; i < ARated.SolveStateCount(); ++i)
            for (const TStepCode code : technique.Codes)
                count.Count += ARated.GetSolveStateCode(i) == code;
        counts.push_back(count);
    }
    // Guesses always come last, after the table's rows.
    counts.push_back({"guesses", "guesses", Guesses(ARated)});
    return counts;
}
