// One sentence per log entry. Every sentence is worked out from the masks
// before and after the entry and from its points, so it says what the step
// really did, whatever scan found it.
#include <algorithm>
#include <bit>
#include <vector>

#include "model/Bits.h"
#include "model/StepCodes.h"
#include "solver/Explain.h"
#include "solver/ExplainWords.h"

namespace {

// What an entry changed, cell by cell, column by column.
struct TChanges {
    TPointArray Solved;   // cells that got a value
    TPointArray Narrowed; // cells that lost candidates and kept several
    struct TGroup {
        uint16_t Removed; // values taken from every cell of the group
        TPointArray Cells;
    };
    std::vector<TGroup> Removals; // grouped by the values removed, in order of first cell
    uint16_t RemovedValues = 0;   // union of everything removed
};

// Walks every cell column by column and records only cells that lost at least one candidate, so a
// cell whose mask grew or stayed the same is not reported. A changed cell left with exactly one
// candidate counts as solved; any other count, including zero, counts as narrowed. Cells share a
// group only when they lost exactly the same set: if r1c1 loses {2,3} and r2c1 loses {2}, that
// makes two groups. Groups keep the order in which each set first appears.
TChanges Compare(const TPossibleBinMasks& ABefore, const TPossibleBinMasks& AAfter) {
    TChanges changes;
    // Both dimensions use AAfter's size, because masks are n columns of n rows; ABefore must be at
    // least that large.
    for (int x = 0; x < AAfter.size(); ++x)
        for (int y = 0; y < AAfter.size(); ++y) {
            const uint16_t before = ABefore[x][y], after = AAfter[x][y];
            const uint16_t removed = static_cast<uint16_t>(before & ~after);
            if (removed == 0) continue;
            changes.RemovedValues |= removed;
            (BitCount(after) == 1 ? changes.Solved : changes.Narrowed).push_back({x, y});
            // A linear search is used because a single step yields only a few distinct removal
            // sets.
            auto group = changes.Removals.begin();
            while (group != changes.Removals.end() && group->Removed != removed)
                ++group;
            if (group == changes.Removals.end())
                changes.Removals.push_back({removed, {{x, y}}});
            else
                group->Cells.push_back({x, y});
        }
    return changes;
}

// Points without repeats, in their first order.
TPointArray Distinct(const TPointArray& APoints) {
    // This is quadratic in the number of points. It keeps the first occurrence of each point, so
    // the first source a step logged stays first.
    TPointArray distinct;
    for (const TPoint& point : APoints)
        if (std::find(distinct.begin(), distinct.end(), point) == distinct.end()) distinct.push_back(point);
    return distinct;
}

// Builds the sentence for one log entry. It holds references to the entry and to the masks before
// it, so both must outlive the object; ExplainStep only uses it as a temporary. The constructor
// computes FChanges once, and every sentence helper reads from it.
class TStepSentence {
public:
    // FSay is bound through FWords, which works only because FWords is declared before FSay.
    // Swapping those two fields would call Say() on an object that has not been constructed yet.
    TStepSentence(const TSUSolveStateTable& AStep, const TPossibleBinMasks& ABefore, int AWidth,
                  TLanguage ALanguage)
        : FStep(AStep), FBefore(ABefore), FWords(ALanguage, AStep.Masks.size(), AWidth), FSay(FWords.Say()),
          FChanges(Compare(ABefore, AStep.Masks)) {}

    TStepExplanation Explain() const {
        TStepExplanation explanation;
        // Changed lists solved cells first, then narrowed ones. ExplainSolve's guess line relies
        // on this order: it takes the front entry as the tried cell.
        explanation.Changed = FChanges.Solved;
        explanation.Changed.insert(explanation.Changed.end(), FChanges.Narrowed.begin(),
                                   FChanges.Narrowed.end());
        explanation.Changes = !explanation.Changed.empty();
        const auto code = static_cast<TStepCode>(FStep.Code);
        // Only a branch child's start entry differs from its parent's masks by a placed value. The
        // root's start entry is compared with itself and so solves nothing.
        explanation.Guess = code == TStepCode::SolveStart && !FChanges.Solved.empty();
        explanation.Sentence = Sentence(code);
        return explanation;
    }

private:
    std::string Sentence(TStepCode ACode) const {
        // This tests RemovedValues and not Changed, so an entry whose masks match the ones before
        // it gets the no-change sentence for its technique.
        const bool changes = FChanges.RemovedValues != 0;
        switch (ACode) {
        case TStepCode::SolveStart:
            // A branch child's start entry follows the branch value.
            if (!FChanges.Solved.empty())
                return Fill(FSay.Guess, {Placed(0), FWords.Cell(FChanges.Solved[0])});
            // Counts the cells that hold a single candidate, out of n×n. For example, a 9×9 grid
            // with 30 givens gives "Start: 30 of 81 cells hold a value."
            return Fill(FSay.Start, {std::to_string(ValueCount()),
                                     std::to_string(FWords.ColCount() * FWords.ColCount())});
        case TStepCode::Solved:
            return FSay.Solved;
        case TStepCode::BranchStart:
            return FSay.Branch;
        case TStepCode::Contradiction:
            return Fill(FSay.Contradiction, {Contradiction()});
        case TStepCode::EliminateInCol:
        case TStepCode::EliminateInRow:
        case TStepCode::EliminateInSquare:
            return changes ? Elimination(ACode) + SolvedTail() : NoChange(FSay.EliminationName);
        case TStepCode::HiddenSingleInSquare:
        case TStepCode::HiddenSingleInRow:
        case TStepCode::HiddenSingleInCol:
            // There is no solved tail here, because the hidden-single sentence already names the
            // cell and its value.
            return changes ? HiddenSingle(ACode) : NoChange(FSay.HiddenSingleName);
        case TStepCode::PointingRow:
        case TStepCode::PointingCol:
            return changes ? Pointing(ACode == TStepCode::PointingRow) + SolvedTail()
                           : NoChange(FSay.PointingName);
        case TStepCode::ClaimingRow:
        case TStepCode::ClaimingCol:
            return changes ? Claiming(ACode == TStepCode::ClaimingRow) + SolvedTail()
                           : NoChange(FSay.ClaimingName);
        case TStepCode::NakedSubset:
            // Index 4 is the generic subset name, used when no subset size can be read from an
            // entry that changed nothing.
            return changes ? NakedSubset() + SolvedTail() : NoChange(FSay.NakedNames[4]);
        case TStepCode::HiddenSubset:
            return changes ? HiddenSubset() + SolvedTail() : NoChange(FSay.HiddenNames[4]);
        case TStepCode::XWing:
            return changes ? XWing() + SolvedTail() : NoChange("X-wing");
        default:
            // A code without a sentence of its own is named by its number.
            return NoChange(std::to_string(StepCodeNumber(FStep.Code)).c_str());
        }
    }

    // Counts cells with exactly one candidate in the entry's own masks, whether the value was
    // given or deduced.
    int ValueCount() const {
        int count = 0;
        for (int x = 0; x < FStep.Masks.size(); ++x)
            for (int y = 0; y < FStep.Masks.size(); ++y)
                count += SolvedValue(FStep.Masks, {x, y}) != 0;
        return count;
    }

    // AIndex must be a valid index into FChanges.Solved; callers use index 0 only after checking
    // that it is not empty.
    std::string Placed(size_t AIndex) const {
        return FWords.Value(SolvedValue(FStep.Masks, FChanges.Solved[AIndex]));
    }

    std::string NoChange(const char* AName) const { return Fill(FSay.NoChange, {AName}); }

    // "7 from r3c5, r3c8; 2 from r4c1"
    std::string Removals() const {
        std::string text;
        for (const TChanges::TGroup& group : FChanges.Removals)
            AppendItem(text, FSay.ListSeparator,
                       Fill(FSay.Removal, {FWords.Values(group.Removed), FWords.Cells(group.Cells)}));
        return text;
    }

    // The NowSolved template starts with a space so that it can be appended directly to a finished
    // sentence, for example " Now solved: r1c2 = 5, r3c4 = 7." It returns an empty string when the
    // step solved no cell.
    std::string SolvedTail() const {
        if (FChanges.Solved.empty()) return std::string();
        std::string list;
        for (size_t i = 0; i < FChanges.Solved.size(); ++i)
            AppendItem(list, ", ", FWords.Cell(FChanges.Solved[i]) + " = " + Placed(i));
        return Fill(FSay.NowSolved, {list});
    }

    // Tries three descriptions in turn: a value repeated in a unit, then the first empty cell in
    // column order, then a generic phrase when neither is present in the masks.
    std::string Contradiction() const {
        if (auto repeat = RepeatedValue(FStep.Masks, FWords)) return *repeat;
        for (int x = 0; x < FStep.Masks.size(); ++x)
            for (int y = 0; y < FStep.Masks.size(); ++y)
                if (FStep.Masks[x][y] == 0) return Fill(FSay.NoCandidate, {FWords.Cell({x, y})});
        return FSay.NothingFits;
    }

    // Only reached when something was removed, so cells is never empty. When the entry logged no
    // points, the first removed cell picks the unit. The row or column comes from that cell's
    // coordinates, and the square is the one containing it.
    std::string Elimination(TStepCode ACode) const {
        const TPointArray sources = Distinct(FStep.Points);
        TPointArray cells = sources;
        for (const TChanges::TGroup& group : FChanges.Removals)
            cells.insert(cells.end(), group.Cells.begin(), group.Cells.end());
        const TPoint first = cells.front();
        const TUnit unit = ACode == TStepCode::EliminateInRow   ? TUnit{TUnit::Row, first.Y}
                           : ACode == TStepCode::EliminateInCol ? TUnit{TUnit::Col, first.X}
                                                                : FWords.SquareOf(first);
        return Fill(FSay.Elimination, {FWords.Unit(unit), FWords.Cells(sources), Removals()});
    }

    std::string HiddenSingle(TStepCode ACode) const {
        // Prefers the solved cell. If the step only narrowed cells, it names the first narrowed
        // cell and lists every value that cell keeps.
        const TPoint cell = FChanges.Solved.empty() ? FChanges.Narrowed[0] : FChanges.Solved[0];
        const TUnit unit = ACode == TStepCode::HiddenSingleInRow   ? TUnit{TUnit::Row, cell.Y}
                           : ACode == TStepCode::HiddenSingleInCol ? TUnit{TUnit::Col, cell.X}
                                                                   : FWords.SquareOf(cell);
        return Fill(FSay.HiddenSingle,
                    {FWords.Unit(unit), FWords.Values(FStep.Masks[cell.X][cell.Y]), FWords.Cell(cell)});
    }

    // The values confined to one line of a square leave that grid line
    // outside the square.
    std::string Pointing(bool ARows) const {
        // The pointing line runs through the logged source cell. With no points it falls back to
        // the first changed cell, which lies on the same line outside the square.
        const TPoint source = FStep.Points.empty() ? FirstChanged() : FStep.Points.front();
        const TUnit line = ARows ? TUnit{TUnit::Row, source.Y} : TUnit{TUnit::Col, source.X};
        return Fill(FSay.BoxLine, {FSay.PointingName, FWords.Unit(FWords.SquareOf(source)),
                                   FWords.Values(FChanges.RemovedValues), FWords.Unit(line), Removals()});
    }

    // The values a grid line holds only inside one square leave the square's
    // other lines. The points are the line's cells outside the square.
    std::string Claiming(bool ARows) const {
        // The square is taken from a changed cell, because claiming removes values inside the
        // square. The line is taken from a point, because those points lie on the line outside the
        // square.
        const TPoint changed = FirstChanged();
        const TPoint onLine = FStep.Points.empty() ? changed : FStep.Points.front();
        const TUnit line = ARows ? TUnit{TUnit::Row, onLine.Y} : TUnit{TUnit::Col, onLine.X};
        const std::string square = FWords.Unit(FWords.SquareOf(changed));
        return Fill(FSay.BoxLine, {FSay.ClaimingName, FWords.Unit(line),
                                   FWords.Values(FChanges.RemovedValues), square, Removals()});
    }

    // The unit is the first of square, row and column that holds both the subset cells and every
    // changed cell, with the first cell's square as the fallback. For example, a pair at r1c1 and
    // r1c2 with 7 removed from r1c5 on a 9×9 grid shares a square but r1c5 does not, so the unit
    // is row 1. The subset values are the first cell's mask before the step.
    std::string NakedSubset() const {
        const TPointArray cells = Distinct(FStep.Points);
        TPointArray all = cells;
        for (const TChanges::TGroup& group : FChanges.Removals)
            all.insert(all.end(), group.Cells.begin(), group.Cells.end());
        const TUnit unit = FWords.CommonUnit(all).value_or(FWords.SquareOf(all.front()));
        const uint16_t values = cells.empty() ? FChanges.RemovedValues : FBefore[cells[0].X][cells[0].Y];
        return Fill(cells.size() == 1 ? FSay.NakedOne : FSay.NakedMany,
                    {SubsetName(FSay.NakedNames, BitCount(values)), FWords.Unit(unit), FWords.Cells(cells),
                     FWords.Values(values), Removals()});
    }

    // Hidden subsets log no points: the cells are those cut down to the
    // subset's values, and the unit is the first one in which those values
    // lie in exactly as many cells as there are values.
    std::string HiddenSubset() const {
        // The subset values are what the first changed cell keeps. For example, if r2c4 ends with
        // {4,8} and exactly two cells of row 2 held 4 or 8 before the step, with all removals
        // inside row 2, the sentence names row 2, provided the square check fails first.
        const TPoint first = FirstChanged();
        const uint16_t values = FStep.Masks[first.X][first.Y];
        for (const TUnit unit :
             {FWords.SquareOf(first), TUnit{TUnit::Row, first.Y}, TUnit{TUnit::Col, first.X}}) {
            TPointArray holders;
            for (const TPoint& cell : FWords.CellsOf(unit))
                if (FBefore[cell.X][cell.Y] & values) holders.push_back(cell);
            if (static_cast<int>(holders.size()) != BitCount(values)) continue;
            bool inside = true;
            for (const TChanges::TGroup& group : FChanges.Removals)
                for (const TPoint& cell : group.Cells)
                    inside = inside && FWords.Contains(unit, cell);
            if (!inside) continue;
            return Fill(FSay.HiddenSubset, {SubsetName(FSay.HiddenNames, BitCount(values)), FWords.Unit(unit),
                                            FWords.Values(values), FWords.Cells(holders), Removals()});
        }
        return Fill(FSay.HiddenSubset, {FSay.HiddenNames[4], FWords.Unit(FWords.SquareOf(first)),
                                        FWords.Values(values), FWords.Cell(first), Removals()});
    }

    // The four corners come as two pairs, one per cross line; each pair
    // spans the two base lines.
    std::string XWing() const {
        // With points (2,1),(2,6),(7,1),(7,6), the first two share column index 2, so rows is
        // true. The base is "rows 2 and 7", the cross is "columns 3 and 8", and the closing word
        // is "columns".
        const TPointArray& p = FStep.Points;
        const std::string value = FWords.Values(FChanges.RemovedValues);
        if (p.size() < 4) return NoChange("X-wing");
        const bool rows = p[0].X == p[1].X; // base lines are rows, cross lines columns
        const auto pair = [&](int AKind, int AFirst, int ASecond) {
            return Fill(FSay.LinePair[AKind], {std::to_string(AFirst + 1), std::to_string(ASecond + 1)});
        };
        const std::string base = rows ? pair(0, p[0].Y, p[1].Y) : pair(1, p[0].X, p[1].X);
        const std::string cross = rows ? pair(1, p[0].X, p[2].X) : pair(0, p[0].Y, p[2].Y);
        return Fill(FSay.XWing, {base, value, cross, FSay.LinesWord[rows ? 1 : 0], Removals()});
    }

    // Sizes 1 to 4 pick the single, pair, triple or quad name. Zero or more than four picks the
    // generic name at index 4; for example, five values give "Naked subset".
    static const char* SubsetName(const char* const (&ANames)[5], int ASize) {
        return ANames[ASize >= 1 && ASize <= 4 ? ASize - 1 : 4];
    }

    // Requires at least one removal group; every caller runs only after a step is known to have
    // removed something.
    TPoint FirstChanged() const { return FChanges.Removals.front().Cells.front(); }

    const TSUSolveStateTable& FStep;
    const TPossibleBinMasks& FBefore;
    TExplainWords FWords;
    const TPhrases& FSay;
    TChanges FChanges;
};

} // namespace

TStepExplanation ExplainStep(const TSUSolveStateTable& AStep, const TPossibleBinMasks& ABefore,
                             int AInsideTableWidth, TLanguage ALanguage) {
    // Each call builds its own word table and change list, so separate calls share no state.
    return TStepSentence(AStep, ABefore, AInsideTableWidth, ALanguage).Explain();
}
