/*
 * Turns grid positions, values and units into English or French words and fills numbered templates
 * with them. TExplainWords chooses one of two static phrase tables by language and keeps the grid
 * size, the square width and the square height derived from them. It uses these to name cells,
 * list values, name rows, columns and squares, find a shared unit and list a unit's cells. Fill
 * and AppendItem assemble the sentences. SolvedValue reads a single-candidate mask as its value,
 * and RepeatedValue uses it to find the first value that appears twice in a unit.
 */
#include "solver/ExplainWords.h"

#include "model/Bits.h"

#include <bit>
#include <vector>

namespace {

// Technique names as solvers in each language call them; cells as r3c5 in
// English and L3C5 (ligne, colonne) in French.
const TPhrases English{
    .Cell = "r{0}c{1}",
    .RowUnit = "row {0}",
    .ColUnit = "column {0}",
    .SquareUnit = "the square at rows {0}-{1}, columns {2}-{3}",
    .ListSeparator = "; ",
    .Start = "Start: {0} of {1} cells hold a value.",
    .Guess = "Guess: {0} in {1}.",
    .GuessOutcome = "Guess: {0} in {1}: {2}.",
    .Branch = "Branch: the grid is copied to try a value.",
    .Solved = "Solved.",
    .Stuck = "Logic stops with {0} cells open.",
    .Contradiction = "Contradiction: {0}.",
    .Repeats = "value {0} repeats in {1}",
    .NoCandidate = "{0} has no candidate left",
    .NothingFits = "no value fits",
    .Removal = "{0} from {1}",
    .NowSolved = " Now solved: {0}.",
    .Elimination = "Elimination in {0}: values solved in {1} removed: {2}.",
    .HiddenSingle = "Hidden single: in {0}, {1} can go only in {2}.",
    .BoxLine = "{0}: in {1}, {2} can go only in {3}; removed elsewhere in {3}: {4}.",
    .NakedOne = "{0}: in {1}, {2} holds only {3}; removed elsewhere in {1}: {4}.",
    .NakedMany = "{0}: in {1}, {2} hold only {3}; removed elsewhere in {1}: {4}.",
    .HiddenSubset = "{0}: in {1}, {2} can go only in {3}, so those cells keep only {2}; removed: {4}.",
    .LinePair = {"rows {0} and {1}", "columns {0} and {1}"},
    .LinesWord = {"rows", "columns"},
    .XWing = "X-wing: in {0}, {1} can go only in {2}; removed elsewhere in those {3}: {4}.",
    .NoChange = "{0}: no candidate removed.",
    .NakedSingleHint = "{0}: {1} can only be {2}, since its row, column and square hold every other value.",
    .Outcomes = {"solves the grid", "leads to a contradiction", "logic is stuck again and guesses further",
                 "the search stopped before this guess was done"},
    .EliminationName = "Elimination",
    .HiddenSingleName = "Hidden single",
    .PointingName = "Pointing",
    .ClaimingName = "Claiming",
    .NakedNames = {"Naked single", "Naked pair", "Naked triple", "Naked quad", "Naked subset"},
    .HiddenNames = {"Hidden single", "Hidden pair", "Hidden triple", "Hidden quad", "Hidden subset"},
    .LevelLine = "Level: {0}, score {1} ({2}); {3}.",
    .Terms = {"open cells {0}: {1}", "log entries {0}: {1}", "pointing steps {0}: {1}",
              "claiming steps {0}: {1}", "hidden singles in squares {0}: {1}",
              "hidden singles in rows {0}: {1}", "hidden singles in columns {0}: {1}",
              "naked subsets {0}: {1}"},
    .Rules = {"a score above 25 is {0}", "any hidden subset or X-wing step makes it {0}",
              "any claiming step makes it {0}", "a score below 3 is {0}", "a score above 8 is {0}",
              "a score from 3 to 8 is {0}"},
};

const TPhrases French{
    .Cell = "L{0}C{1}",
    .RowUnit = "la ligne {0}",
    .ColUnit = "la colonne {0}",
    .SquareUnit = "le bloc lignes {0}-{1}, colonnes {2}-{3}",
    .ListSeparator = " ; ",
    .Start = "Début : {0} cases sur {1} ont une valeur.",
    .Guess = "Supposition : {0} en {1}.",
    .GuessOutcome = "Supposition : {0} en {1} : {2}.",
    .Branch = "Branche : la grille est copiée pour essayer une valeur.",
    .Solved = "Grille résolue.",
    .Stuck = "La logique s'arrête avec {0} cases ouvertes.",
    .Contradiction = "Contradiction : {0}.",
    .Repeats = "la valeur {0} se répète dans {1}",
    .NoCandidate = "{0} n'a plus aucun candidat",
    .NothingFits = "aucune valeur ne convient",
    .Removal = "{0} de {1}",
    .NowSolved = " Résultat : {0}.",
    .Elimination = "Élimination dans {0} : valeurs résolues en {1} retirées : {2}.",
    .HiddenSingle = "Singleton caché : dans {0}, {1} ne peut aller qu'en {2}.",
    .BoxLine = "{0} : dans {1}, {2} ne va que dans {3} ; retiré ailleurs dans {3} : {4}.",
    .NakedOne = "{0} : dans {1}, {2} ne contient que {3} ; retiré ailleurs dans {1} : {4}.",
    .NakedMany = "{0} : dans {1}, {2} ne contiennent que {3} ; retiré ailleurs dans {1} : {4}.",
    .HiddenSubset =
        "{0} : dans {1}, {2} ne peuvent aller qu'en {3}, ces cases ne gardent donc que {2} ; retiré : {4}.",
    .LinePair = {"les lignes {0} et {1}", "les colonnes {0} et {1}"},
    .LinesWord = {"lignes", "colonnes"},
    .XWing = "X-wing : dans {0}, {1} ne va que dans {2} ; retiré ailleurs dans ces {3} : {4}.",
    .NoChange = "{0} : aucun candidat retiré.",
    .NakedSingleHint = "{0} : {1} ne peut être que {2}, car sa ligne, sa colonne et son bloc contiennent "
                       "toutes les autres valeurs.",
    .Outcomes = {"la grille est résolue", "mène à une contradiction",
                 "la logique bloque encore, nouvelle supposition",
                 "la recherche s'est arrêtée avant la fin de cette supposition"},
    .EliminationName = "Élimination",
    .HiddenSingleName = "Singleton caché",
    .PointingName = "Candidats pointants",
    .ClaimingName = "Interaction bloc-ligne",
    .NakedNames = {"Singleton nu", "Paire nue", "Triplet nu", "Quadruplet nu", "Sous-ensemble nu"},
    .HiddenNames = {"Singleton caché", "Paire cachée", "Triplet caché", "Quadruplet caché",
                    "Sous-ensemble caché"},
    .LevelLine = "Niveau : {0}, score {1} ({2}) ; {3}.",
    .Terms = {"cases ouvertes {0} : {1}", "étapes {0} : {1}", "candidats pointants {0} : {1}",
              "interactions bloc-ligne {0} : {1}", "singletons cachés en bloc {0} : {1}",
              "singletons cachés en ligne {0} : {1}", "singletons cachés en colonne {0} : {1}",
              "sous-ensembles nus {0} : {1}"},
    .Rules = {"un score au-dessus de 25 donne {0}", "tout sous-ensemble caché ou X-wing donne {0}",
              "toute interaction bloc-ligne donne {0}", "un score sous 3 donne {0}",
              "un score au-dessus de 8 donne {0}", "un score de 3 à 8 donne {0}"},
};

} // namespace

// The separator goes only between items, so a list of one item has none.
void AppendItem(std::string& AList, const char* ASeparator, const std::string& AItem) {
    if (!AList.empty()) AList += ASeparator;
    AList += AItem;
}

// Replaces {0} through {9} with the matching argument, and the same placeholder may appear more
// than once. Anything else, including a placeholder numbered beyond the arguments, is copied as
// written: Fill("r{0}c{1}", {"3","5"}) gives "r3c5", while "{2}" with two arguments stays "{2}".
// c[2] is read only after c[1] is found to be a digit, so the scan never passes the terminator.
std::string Fill(const char* ATemplate, std::initializer_list<std::string> AArgs) {
    std::string text;
    for (const char* c = ATemplate; *c != '\0'; ++c) {
        const size_t index = c[1] >= '0' && c[1] <= '9' ? static_cast<size_t>(c[1] - '0') : AArgs.size();
        if (*c == '{' && index < AArgs.size() && c[2] == '}') {
            text += AArgs.begin()[index];
            c += 2;
        } else {
            text += *c;
        }
    }
    return text;
}

// Any language other than French gets English. The square height is the grid size divided by the
// square width: 9 and 3 give 3, and 6 and 3 give 2.
TExplainWords::TExplainWords(TLanguage ALanguage, int AColCount, int AInsideTableWidth)
    : FPhrases(ALanguage == TLanguage::French ? &French : &English), FSize(AColCount),
      FWidth(AInsideTableWidth), FHeight(AColCount / AInsideTableWidth) {}

std::string TExplainWords::Cell(TPoint APoint) const {
    // X is the column and Y is the row, but the row is written first, both counted from 1: {4,2}
    // becomes "r3c5" or "L3C5".
    return Fill(FPhrases->Cell, {std::to_string(APoint.Y + 1), std::to_string(APoint.X + 1)});
}

std::string TExplainWords::Cells(const TPointArray& APoints) const {
    std::string text;
    for (const TPoint& point : APoints)
        AppendItem(text, ", ", Cell(point));
    return text;
}

std::string TExplainWords::Value(int AValue) const {
    return ValueText(AValue, FSize);
}

// Values appear in the order BinToValues returns them, separated by commas.
std::string TExplainWords::Values(uint16_t AMask) const {
    std::string text;
    for (const int value : BinToValues(AMask))
        AppendItem(text, ", ", Value(value));
    return text;
}

std::string TExplainWords::Unit(TUnit AUnit) const {
    switch (AUnit.Kind) {
    case TUnit::Row:
        return Fill(FPhrases->RowUnit, {std::to_string(AUnit.Index + 1)});
    case TUnit::Col:
        return Fill(FPhrases->ColUnit, {std::to_string(AUnit.Index + 1)});
    default: {
        // Squares are numbered row by row, with squareCols squares across each band. On a 9×9 grid
        // with width 3, index 5 gives top 3 and left 6, which reads "rows 4-6, columns 7-9".
        const int squareCols = FSize / FWidth;
        const int top = AUnit.Index / squareCols * FHeight, left = AUnit.Index % squareCols * FWidth;
        return Fill(FPhrases->SquareUnit, {std::to_string(top + 1), std::to_string(top + FHeight),
                                           std::to_string(left + 1), std::to_string(left + FWidth)});
    }
    }
}

TUnit TExplainWords::SquareOf(TPoint APoint) const {
    // This is the inverse of the numbering in Unit: on a 9×9 grid, the point (7,4) gives 7/3 +
    // 4/3×3 = 5.
    return {TUnit::Square, APoint.X / FWidth + APoint.Y / FHeight * (FSize / FWidth)};
}

bool TExplainWords::Contains(TUnit AUnit, TPoint APoint) const {
    switch (AUnit.Kind) {
    case TUnit::Row:
        return APoint.Y == AUnit.Index;
    case TUnit::Col:
        return APoint.X == AUnit.Index;
    default:
        return SquareOf(APoint).Index == AUnit.Index;
    }
}

// Tries square, then row, then column, so two cells that share both a row and a square are given
// the square. It returns nothing for an empty list or for points that share no unit.
std::optional<TUnit> TExplainWords::CommonUnit(const TPointArray& APoints) const {
    if (APoints.empty()) return std::nullopt;
    const TPoint first = APoints.front();
    for (const TUnit unit : {SquareOf(first), TUnit{TUnit::Row, first.Y}, TUnit{TUnit::Col, first.X}}) {
        bool all = true;
        for (const TPoint& point : APoints)
            all = all && Contains(unit, point);
        if (all) return unit;
    }
    return std::nullopt;
}

TPointArray TExplainWords::CellsOf(TUnit AUnit) const {
    // The cells come out column by column, and the first row within each column comes first.
    TPointArray cells;
    for (int x = 0; x < FSize; ++x)
        for (int y = 0; y < FSize; ++y)
            if (Contains(AUnit, {x, y})) cells.push_back({x, y});
    return cells;
}

// Bit k stands for value k+1, so the mask 0b10000 reads as 5. An empty mask or one with several
// bits gives 0.
int SolvedValue(const TPossibleBinMasks& AMasks, TPoint APoint) {
    const uint16_t mask = AMasks[APoint.X][APoint.Y];
    return BitCount(mask) == 1 ? std::countr_zero(mask) + 1 : 0;
}

// Checks every row, then every column, then every square, each in index order, and stops at the
// first solved value already seen in the current unit. That order decides which repeat is named
// when there are several.
std::optional<std::string> RepeatedValue(const TPossibleBinMasks& AMasks, const TExplainWords& AWords) {
    const int n = AMasks.size();
    std::vector<TUnit> units;
    for (const TUnit::TKind kind : {TUnit::Row, TUnit::Col, TUnit::Square})
        for (int i = 0; i < n; ++i)
            units.push_back({kind, i});
    for (const TUnit unit : units) {
        uint16_t seen = 0;
        for (const TPoint& cell : AWords.CellsOf(unit)) {
            const int value = SolvedValue(AMasks, cell);
            if (value == 0) continue;
            if (seen & ValueToBin(value))
                return Fill(AWords.Say().Repeats, {AWords.Value(value), AWords.Unit(unit)});
            seen |= ValueToBin(value);
        }
    }
    return std::nullopt;
}
