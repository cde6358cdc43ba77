#pragma once
// The solve driver, written once over the parts it sequences: the eleven
// technique slots and the time test. TSU99Table::Solve runs it with the
// table's own techniques and clock (TTableSolveSteps); a test can hand it
// scripted steps to watch the order of slots and time tests, or to raise
// from inside a pass.
#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "EliminationClosure.h"
#include "MarkedTechniques.h"
#include "MaskLogic.h"
#include "SolverScratch.h"
#include "model/Bits.h"
#include "model/Exceptions.h"
#include "model/Table.h"
#include "model/Tick.h"

// The technique slots, in the driver's fixed order. A time test follows
// each slot from FirstTimed to LastTimed, whether its technique ran or not.
namespace TechniqueSlot {
constexpr int EliminateInRows = 1;
constexpr int EliminateInCols = 2;
constexpr int EliminateInSquares = 3;
constexpr int HiddenSingles = 4;
constexpr int PointingRows = 5;
constexpr int PointingCols = 6;
constexpr int ClaimingRows = 7;
constexpr int ClaimingCols = 8;
constexpr int NakedSubsets = 9;
constexpr int HiddenSubsets = 10;
constexpr int XWings = 11;
constexpr int First = EliminateInRows, Last = XWings;
constexpr int FirstTimed = PointingRows, LastTimed = HiddenSubsets;
} // namespace TechniqueSlot

// Raised out of a search whose memory budget looks spent on charges that
// are bounds (TTableSolveSteps::ThrowIfChargesAreBounds); SolveWith then
// starts it over with exact ones. Not an Exception, which a branch would
// take for its own end.
struct TChargesNotExact {};

// A table's bytes but for its scratch space, which it lets go of when its
// solve ends.
inline int64_t BytesBeyondScratch(const TSU99Table& ATable) {
    const size_t scratch = ATable.FScratch ? ATable.FScratch->Bytes() : 0;
    return static_cast<int64_t>(ATable.Bytes() - scratch);
}

struct TTableSolveSteps {
    // With the system's clock, or another one (a test's). ASettleChildren
    // for a search whose branch children are read for how they end, not
    // for their logs: see SettleContradiction and SolveOnMasks.
    TTableSolveSteps() = default;
    explicit TTableSolveSteps(TTickClock AClock, bool ASettleChildren = false)
        : FClock(AClock), FSettleChildren(ASettleChildren), FOnMasks(ASettleChildren) {}

    // Called once per solve call, right before its first pass.
    // A branch child starts from the marks of its parent, which keeps them
    // while it branches.
    void BeginPasses(TSU99Table& ATable) const {
        FClockStale = true;
        TSolverScratch& scratch = SolverScratch(ATable);
        const TSU99Table* parent = ATable.Parent();
        const TSolverScratch* parentScratch = parent ? FindSolverScratch(*parent) : nullptr;
        if (parentScratch == nullptr ||
            !InheritUnitMarks(ATable, *parent, parentScratch->Marks, scratch.Marks))
            ResetUnitMarks(ATable, scratch.Marks);
        scratch.CompatibleStates = -1;
        FLinesOf = nullptr;
    }

    // The technique calls of the slots (TechniqueSlot). Units
    // whose cells did not change since they held nothing are skipped, which
    // gives the same answers as a full scan.
    bool Technique(TSU99Table& ATable, int ASlot) const {
        FClockStale = true;
        TUnitMarks& marks = SolverScratch(ATable).Marks;
        SyncUnitMarks(ATable, marks);
        namespace Slot = TechniqueSlot;
        switch (ASlot) {
        case Slot::EliminateInRows:
            return EliminateInUnits(ATable, ATable.FRows, TStepCode::EliminateInRow, marks.Eliminate[RowUnit],
                                    &FEmptied);
        case Slot::EliminateInCols:
            return EliminateInUnits(ATable, ATable.FCols, TStepCode::EliminateInCol, marks.Eliminate[ColUnit],
                                    &FEmptied);
        case Slot::EliminateInSquares:
            return EliminateInUnits(ATable, ATable.FSquares, TStepCode::EliminateInSquare,
                                    marks.Eliminate[SquareUnit], &FEmptied);
        case Slot::HiddenSingles:
            return SolveHiddenSinglesMarked(ATable, &marks);
        case Slot::PointingRows:
            return SolvePointingMarked(ATable, true, &marks.Pointing[BandMarks], SquareLines(ATable, marks));
        case Slot::PointingCols:
            return SolvePointingMarked(ATable, false, &marks.Pointing[StackMarks],
                                       SquareLines(ATable, marks));
        case Slot::ClaimingRows:
            return SolveClaimingMarked(ATable, true, &marks.Claiming[BandMarks], SquareLines(ATable, marks));
        case Slot::ClaimingCols:
            return SolveClaimingMarked(ATable, false, &marks.Claiming[StackMarks],
                                       SquareLines(ATable, marks));
        case Slot::NakedSubsets:
            return SolveNakedSubsetsMarked(ATable, &marks.NakedSubset);
        case Slot::HiddenSubsets:
            return SolveHiddenSubsetsMarked(ATable, &marks.HiddenSubset);
        default:
            return SolveXWingsMarked(ATable, &marks.XWingValues);
        }
    }

    // Whether the last technique emptied a cell, which it then reported
    // instead of raising the error SetPossible raises: elimination, where
    // most guesses that were wrong end, and unwinding costs more than a
    // whole pass. Answers true once for each.
    bool TakeEmptiedCell() const { return std::exchange(FEmptied, false); }

    // IsValid of the table.
    bool IsValid(TSU99Table& ATable) const {
        TUnitMarks& marks = SolverScratch(ATable).Marks;
        SyncUnitMarks(ATable, marks);
        // A repeated value stays once it appears: solved cells keep their values.
        return !marks.Repeated;
    }

    // IsCompatible of the table with AReference. Candidates only go, and
    // every change of a pass ends a log entry that records it, so after one
    // full test only the cells changed since the last test can have lost
    // the reference's value.
    bool IsCompatible(TSU99Table& ATable, const TSU99Table& AReference) const {
        TSolverScratch& scratch = SolverScratch(ATable);
        const TCellIndexSplit split(ATable.ColCount());
        bool compatible = true;
        if (scratch.CompatibleStates < 0)
            compatible = ATable.IsCompatible(AReference);
        else
            for (int k = scratch.CompatibleStates; compatible && k < ATable.SolveStateCount(); ++k)
                ATable.FSolveStates.ForEachChange(k, [&](const TMaskChange& AChange) {
                    if ((AChange.Now & AReference.GetCell(split.Col(AChange.Cell), split.Row(AChange.Cell))
                                           ->GetPossible()) == 0)
                        compatible = false;
                });
        scratch.CompatibleStates = ATable.SolveStateCount();
        return compatible;
    }

    // CountSolutions of ARoot. It is asked before every branching, and a tree
    // can hold thousands of tables. While a solve runs, every table it is
    // asked about has finished its logic for good (the tables above are
    // branching, the ones before have returned), so each table's answer is
    // worked out once per solve. The search is depth first: from the root
    // down to the table that asks, each table's last child is the next on
    // the way, and the subtrees of the children before it are finished, so
    // their counts are worked out once too.
    int CountSolutions(const TSU99Table& ARoot) const {
        int count = 0;
        for (const TSU99Table* table = &ARoot; table != nullptr;) {
            count += IsSolvedOnce(*table);
            const int children = table->ChildCount();
            for (int i = 0; i + 1 < children; ++i)
                count += FinishedCount(*table->GetChild(i));
            table = children > 0 ? table->GetChild(children - 1) : nullptr;
        }
        return count;
    }

    // The time tests of a pass often follow each other with no work between
    // them (the slots after a change do not run), or only the validity test,
    // which reads the unit marks. Those share one reading of the clock. A
    // reading also serves the tests of the next few passes: a pass takes
    // microseconds against a budget counted in milliseconds, and reading
    // the clock costs as much as a short pass on some systems. The answer is
    // the one a test at the reading gives; a search may run past its budget
    // by those few passes.
    bool TimeIsUp(const TSU99Table& ATable) const {
        if (FClockStale) {
            if (FPassesSinceReading == 0) FNow = FClock.Now();
            FPassesSinceReading = (FPassesSinceReading + 1) % PassesPerReading;
            FClockStale = false;
        }
        return static_cast<uint32_t>(FNow - ATable.FStartTick) > ATable.FTimeLimit;
    }

    // A branch child, just set, whose search would end in a contradiction
    // before any technique but the elimination acts, is left as it is
    // instead of running its logged solve (true): its log, which such a
    // search does not read, is all that would differ. It is charged the
    // most that solve could take, and is remembered with what that solve
    // needs, to run it should its true charge ever count
    // (RunSettledChildren) or else to end its log (CloseSettledChildren).
    struct TSettledChild {
        TSU99Table* Child;
        int StartCol;
        int MaxSolutions;
        uint8_t Option;
        int64_t Charge;
    };
    bool SettleContradiction(TSU99Table& AChild, int AX, int AY, int AMaxSolutions, uint8_t AOption) const {
        if (!FSettleChildren || !EliminationEmptiesCell(AChild, AX, AY)) return false;
        const int64_t charge = LoggedContradictionBytesBound(AChild);
        FCharged += charge;
        FSettled.push_back({&AChild, AX, AMaxSolutions, AOption, charge});
        return true;
    }
    std::vector<TSettledChild> TakeSettledChildren() const { return std::exchange(FSettled, {}); }

    // A branch child, just set, whose logic runs on bare masks (TMaskLogic)
    // instead of its logged solve, for a search that settles children: the
    // end, with the child's masks set to it, or nothing when the logged
    // solve must run. The logic is the solver's, so it ends where that
    // solve ends while every unit holds every value; when a cell empties,
    // a unit runs short of a value or the time is up, the logged solve
    // runs instead, from the child as it was set. OwnLogBound is the most
    // the log entries of that solve could take.
    struct TMaskedEnd {
        bool Solved;
        int64_t OwnLogBound;
    };
    std::optional<TMaskedEnd> SolveOnMasks(TSU99Table& AChild, int AX, int AY) const;

    // What ATable holds for good once its solve is over: scratch space
    // aside, and its own log entries counted as AOwnLogBound when not
    // negative. While children may run on masks, a child's log counts as
    // the most its own entries could take (TSolveLog::OwnBytesBound): the
    // log copied from a parent on masks is shorter than the logged one, and
    // where full masks fall depends on its length. The charges then add up
    // to no less than the logged search's, table by table.
    int64_t LastingBytes(const TSU99Table& ATable, int64_t AOwnLogBound) const {
        const int64_t bytes = BytesBeyondScratch(ATable);
        if (!FOnMasks || ATable.Parent() == nullptr) return bytes;
        const TSolveLog& log = ATable.FSolveStates;
        return bytes - static_cast<int64_t>(log.OwnBytes()) +
               (AOwnLogBound >= 0 ? AOwnLogBound : static_cast<int64_t>(log.OwnBytesBound()));
    }

    // A spent budget is decided on exact charges only: while children may
    // run on masks the charges are bounds, and the search must start over
    // with logged children to tell (TChargesNotExact).
    void ThrowIfChargesAreBounds() const {
        if (FOnMasks) throw TChargesNotExact();
    }
    // From now on every child runs its logged solve or is settled.
    void LogEveryChild() const { FOnMasks = false; }
    // The same for a search that starts afresh: nothing charged, no table
    // known.
    void StartOverLogged() const {
        LogEveryChild();
        ++FStartOvers;
        FSolved.clear();
        FFinished.clear();
        FLinesOf = nullptr;
        FCharged = 0;
        FSettled.clear();
        FEmptied = false;
        FClockStale = true;
    }
    // How many times searches with these steps started over.
    int StartOvers() const { return FStartOvers; }

    // The memory budget, counted in TSU99Table::Bytes (TMemoryCharge).
    void ChargeMemory(int64_t ABytes) const { FCharged += ABytes; }
    bool MemoryIsUp(const TSU99Table& ATable) const {
        return static_cast<uint64_t>(FCharged) > ATable.FMemoryLimit;
    }
    int64_t ChargedBytes() const { return FCharged; }

private:
    // The most a settled child's logged solve leaves it holding: its bytes
    // now, and one chunk of log entries of its own. Only the elimination
    // acts in that solve, and each of its entries has a solved cell act in
    // a unit, which the cell does once per unit at most; the entries'
    // changed cells each lose a candidate, bar the set cell's.
    static int64_t LoggedContradictionBytesBound(const TSU99Table& AChild) {
        const int n = AChild.ColCount();
        int candidates = 0;
        for (int x = 0; x < n; ++x)
            for (const TSUCell* cell : AChild.FCols[x]->FCells)
                candidates += BitCount(cell->GetPossible());
        const int acts = 3 * n * n;
        const int entries = acts + 3; // with SolveStart, BranchStart and Contradiction
        return static_cast<int64_t>(AChild.Bytes() +
                                    TSolveLog::OwnChunkBytesBound(entries, candidates + n * n, acts, n));
    }

    bool IsSolvedOnce(const TSU99Table& ATable) const {
        const auto found = FSolved.find(&ATable);
        if (found != FSolved.end()) return found->second;
        return FSolved[&ATable] = ATable.IsSolved(false);
    }

    // The solutions of a subtree whose search is over.
    int FinishedCount(const TSU99Table& ATable) const {
        const auto found = FFinished.find(&ATable);
        if (found != FFinished.end()) return found->second;
        int count = IsSolvedOnce(ATable);
        for (int i = 0; i < ATable.ChildCount(); ++i)
            count += FinishedCount(*ATable.GetChild(i));
        return FFinished[&ATable] = count;
    }

    // The square lines of ATable (whose marks are AMarks), read in full
    // once per solve call, then again only for the squares the log entries
    // since changed: within a call every change of a cell ends an entry.
    // Pointing and claiming can also drop a cell's bits above its values,
    // which the entry does not show as a change; after such an entry the
    // squares that held such bits are read again too.
    const TSquareLines& SquareLines(const TSU99Table& ATable, const TUnitMarks& AMarks) const {
        const int count = ATable.SolveStateCount();
        if (FLinesOf != &ATable || FLinesStates > count) {
            FLines.Read(ATable);
            FLinesOf = &ATable;
            FLinesStates = count;
            return FLines;
        }
        uint16_t squares = 0;
        const TCellIndexSplit split(ATable.ColCount());
        for (int k = FLinesStates; k < count; ++k) {
            const TStepCode code = ATable.GetSolveStateCode(k);
            if (code == TStepCode::PointingRow || code == TStepCode::PointingCol ||
                code == TStepCode::ClaimingRow || code == TStepCode::ClaimingCol)
                squares |= FLines.RawSquares();
            ATable.FSolveStates.ForEachChange(k, [&](const TMaskChange& AChange) {
                squares |= static_cast<uint16_t>(
                    1u << AMarks.SquareOf[split.Col(AChange.Cell)][split.Row(AChange.Cell)]);
            });
        }
        FLines.ReadSquares(ATable, squares);
        FLinesStates = count;
        return FLines;
    }

    TTickClock FClock;
    mutable std::unordered_map<const TSU99Table*, bool> FSolved;
    mutable std::unordered_map<const TSU99Table*, int> FFinished;
    mutable bool FEmptied = false;
    mutable TSquareLines FLines;
    mutable const TSU99Table* FLinesOf = nullptr;
    mutable int FLinesStates = 0;
    mutable int64_t FCharged = 0;
    bool FSettleChildren = false;
    mutable std::vector<TSettledChild> FSettled;
    mutable bool FOnMasks = false;
    mutable int FStartOvers = 0;
    mutable std::unique_ptr<TMaskLogic> FMaskLogic;
    static constexpr int PassesPerReading = 8;
    mutable bool FClockStale = true;
    mutable int FPassesSinceReading = 0;
    mutable uint32_t FNow = 0;
};

// Charges a table of the search to the memory budget: its bytes as its solve
// starts, what it grew by once its logic is over (Update, before it
// branches), and the rest when the solve ends. Scratch space is left out:
// every table lets go of it when its solve ends, so the charges add up to
// the Bytes of the tree the search leaves, short of the scratch space of the
// tables still running their logic or branching. AOwnLogBound, when not
// negative, stands for the table's own log entries (a child on masks).
template <typename TSteps> class TMemoryCharge {
public:
    TMemoryCharge(const TSteps& ASteps, TSU99Table& ATable, int64_t AOwnLogBound = -1)
        : FSteps(ASteps), FTable(ATable), FOwnLogBound(AOwnLogBound), FCharged(LastingBytes()) {
        FSteps.ChargeMemory(FCharged);
    }
    TMemoryCharge(const TMemoryCharge&) = delete;
    TMemoryCharge& operator=(const TMemoryCharge&) = delete;
    ~TMemoryCharge() {
        FTable.ReleaseSolveScratch();
        Update();
    }
    void Update() {
        const int64_t now = LastingBytes();
        FSteps.ChargeMemory(now - FCharged);
        FCharged = now;
    }

private:
    int64_t LastingBytes() const {
        if constexpr (requires { FSteps.LastingBytes(FTable, FOwnLogBound); })
            return FSteps.LastingBytes(FTable, FOwnLogBound);
        return BytesBeyondScratch(FTable);
    }

    const TSteps& FSteps;
    TSU99Table& FTable;
    int64_t FOwnLogBound;
    int64_t FCharged;
};

template <typename TSteps>
std::exception_ptr SolveRun(TSU99Table& ATable, const TSteps& ASteps, bool ABranch, int AMaxSolutions,
                            uint8_t AOption, int AStartCol, const TSU99Table* AReference);

// The logged solve of branch child AChild, with branching. An error that
// ends its logic ends its branch only: the child stays as it is.
template <typename TSteps>
void SolveChild(TSU99Table& AChild, const TSteps& ASteps, int AMaxSolutions, uint8_t AOption, int AStartCol) {
    try {
        (void)SolveRun(AChild, ASteps, true, AMaxSolutions, AOption, AStartCol, nullptr);
    } catch (const EChainException&) {
        throw;
    } catch (const Exception&) {
    }
}

// Runs the logged solves that settled children stood in for. Each child is
// as it was when it was settled, so its solve goes as it would have then.
template <typename TSteps> void RunSettledChildren(const TSteps& ASteps) {
    for (const auto& settled : ASteps.TakeSettledChildren()) {
        ASteps.ChargeMemory(-settled.Charge);
        SolveChild(*settled.Child, ASteps, settled.MaxSolutions, settled.Option, settled.StartCol);
    }
}

// Whether the memory budget is spent. Settled children are charged the
// most their logged solves could take; when that decides, their solves run
// and their true charge does.
template <typename TSteps> bool MemorySpent(const TSU99Table& ATable, const TSteps& ASteps) {
    if (!ASteps.MemoryIsUp(ATable)) return false;
    if constexpr (requires { ASteps.TakeSettledChildren(); }) {
        ASteps.ThrowIfChargesAreBounds();
        RunSettledChildren(ASteps);
        return ASteps.MemoryIsUp(ATable);
    }
    return true;
}

// Once the search is over: its tree is weighed against the budget, so the
// settled children's solves run if their charge could tip it; those left
// end their logs as their solves would have.
template <typename TSteps> void CloseSettledChildren(const TSU99Table& ARoot, const TSteps& ASteps) {
    if constexpr (requires { ASteps.TakeSettledChildren(); }) {
        if (ASteps.MemoryIsUp(ARoot)) {
            ASteps.ThrowIfChargesAreBounds();
            RunSettledChildren(ASteps);
        }
        for (const auto& settled : ASteps.TakeSettledChildren())
            settled.Child->AddSolveState(TStepCode::Contradiction);
    }
}

template <typename TSteps>
bool SolveChildOnMasks(TSU99Table& AChild, const TSteps& ASteps, int AX, int AY, int AMaxSolutions,
                       uint8_t AOption);

// The branching of a table whose logic is stuck: one child per candidate of
// cell (AX, AY), in ascending order, each solved in turn with branching;
// the children do the rest. A contradiction ends only its own branch.
template <typename TSteps>
void SolveBranches(TSU99Table& ATable, const TSteps& ASteps, TMemoryCharge<TSteps>& ACharge, int AX, int AY,
                   int AMaxSolutions, uint8_t AOption) {
    std::vector<int> values;
    ATable.GetCell(AX, AY)->GetPossibleValues(values);
    // This table's logic is over; its scratch goes when its children are done.
    ATable.ReleaseStepRoom();
    ATable.FChildren.reserve(values.size());
    ACharge.Update();
    for (const int value : values) {
        // A spent memory budget ends the search as time does, before the
        // next child rather than after its first pass.
        if (MemorySpent(ATable, ASteps)) return;
        TSU99Table& child = TSU99Table::CreateChild(ATable);
        child.FStartTick = ATable.FStartTick;
        child.FTimeLimit = ATable.FTimeLimit;
        child.FMemoryLimit = ATable.FMemoryLimit;
        child.AddSolveState(TStepCode::BranchStart);
        try {
            child.GetCell(AX, AY)->SetValue(value);
        } catch (const EChainException&) {
            throw;
        } catch (const Exception&) {
            continue; // a contradiction: this branch is dead and its child stays as it is
        }
        if constexpr (requires { ASteps.SettleContradiction(child, AX, AY, AMaxSolutions, AOption); })
            if (ASteps.SettleContradiction(child, AX, AY, AMaxSolutions, AOption)) continue;
        if constexpr (requires { ASteps.SolveOnMasks(child, AX, AY); })
            if (SolveChildOnMasks(child, ASteps, AX, AY, AMaxSolutions, AOption)) continue;
        SolveChild(child, ASteps, AMaxSolutions, AOption, AX);
    }
    // The closing time test ends the call either way.
    (void)ASteps.TimeIsUp(ATable);
}

// The branching of a table whose logic is stuck, on the first cell from
// column AStartCol on that still has a choice, unless the search has its
// solutions. The solution limit is looked at here only: tables created
// after it was reached still run their logic.
template <typename TSteps>
void BranchOnFirstChoice(TSU99Table& ATable, const TSteps& ASteps, TMemoryCharge<TSteps>& ACharge,
                         int AMaxSolutions, uint8_t AOption, int AStartCol) {
    if (ASteps.CountSolutions(*ATable.Root()) >= AMaxSolutions) return;
    for (int x = AStartCol; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y)
            if (BitCount(ATable.GetCell(x, y)->GetPossible()) > 1) {
                SolveBranches(ATable, ASteps, ACharge, x, y, AMaxSolutions, AOption);
                return;
            }
}

// Branch child AChild, its cell (AX, AY) just set, solved on masks
// (TTableSolveSteps::SolveOnMasks) when its steps can: it ends, is charged
// and branches as its logged solve would, with a log of the start and the
// end only. False when the logged solve must run.
template <typename TSteps>
bool SolveChildOnMasks(TSU99Table& AChild, const TSteps& ASteps, int AX, int AY, int AMaxSolutions,
                       uint8_t AOption) {
    const auto end = ASteps.SolveOnMasks(AChild, AX, AY);
    if (!end) return false;
    AChild.AddSolveState(TStepCode::SolveStart);
    if (end->Solved) AChild.AddSolveState(TStepCode::Solved);
    TMemoryCharge<TSteps> charge(ASteps, AChild, end->OwnLogBound);
    if (!end->Solved) BranchOnFirstChoice(AChild, ASteps, charge, AMaxSolutions, AOption, AX);
    return true;
}

// Calls AStep with each slot from AFirst to ALast in turn, as a constant of
// its own type (std::integral_constant), until one answers true; whether
// one did.
template <int AFirst, typename TStep, int... AOffsets>
bool AnySlotOf(TStep& AStep, std::integer_sequence<int, AOffsets...>) {
    return (AStep(std::integral_constant<int, AFirst + AOffsets>{}) || ...);
}
template <int AFirst, int ALast, typename TStep> bool AnySlot(TStep&& AStep) {
    return AnySlotOf<AFirst>(AStep, std::make_integer_sequence<int, ALast - AFirst + 1>{});
}

// TSU99Table::Solve on ATable with the technique slots and the time test
// taken from ASteps; Solve hands it the table's own (TTableSolveSteps).
template <typename TSteps>
void SolveWith(TSU99Table& ATable, const TSteps& ASteps, bool ABranch, int AMaxSolutions, uint8_t AOption,
               int AStartCol, const TSU99Table* AReference) {
    const auto run = [&] {
        const std::exception_ptr error =
            SolveRun(ATable, ASteps, ABranch, AMaxSolutions, AOption, AStartCol, AReference);
        CloseSettledChildren(ATable, ASteps);
        return error;
    };
    std::exception_ptr error;
    if constexpr (requires { ASteps.StartOverLogged(); }) {
        // Only a root starts over as it started: its solve clears its log
        // and children, and it gets back its stored words (bits above its
        // values and all) and its room for children.
        if (ATable.Parent() != nullptr) {
            ASteps.LogEveryChild();
            error = run();
        } else {
            std::array<uint16_t, 256> start;
            const int n = ATable.ColCount();
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y)
                    start[x * n + y] = ATable.GetCell(x, y)->FPossible;
            const size_t childRoom = ATable.FChildren.capacity();
            try {
                error = run();
            } catch (const TChargesNotExact&) {
                ASteps.StartOverLogged();
                ATable.ClearChildren();
                std::vector<std::unique_ptr<TSU99Table>>().swap(ATable.FChildren);
                ATable.FChildren.reserve(childRoom);
                for (int x = 0; x < n; ++x)
                    for (int y = 0; y < n; ++y)
                        (void)ATable.GetCell(x, y)->TrySetPossible(start[x * n + y]);
                error = run();
            }
        }
    } else {
        error = run();
    }
    if (error) std::rethrow_exception(error);
}

// SolveWith, with the error that ended the logic handed back instead of
// raised: a branch child's error ends its branch only, and raising it a
// second time on its way to the parent costs a whole second unwinding.
// With steps whose children may run on masks, TChargesNotExact comes
// through when bounds spend the budget; SolveWith starts over on it.
template <typename TSteps>
std::exception_ptr SolveRun(TSU99Table& ATable, const TSteps& ASteps, bool ABranch, int AMaxSolutions,
                            uint8_t AOption, int AStartCol, const TSU99Table* AReference) {
    namespace Slot = TechniqueSlot;
    if (ATable.Parent() == nullptr) {
        ATable.ClearSolveStates();
        ATable.ResetCandidates();
    }
    ATable.AddSolveState(TStepCode::SolveStart);
    ATable.ClearChildren();
    TMemoryCharge<TSteps> charge(ASteps, ATable);
    ASteps.BeginPasses(ATable);

    bool invalid = false;
    try {
        for (;;) {
            // A slot runs only while every earlier one found nothing. The six
            // costlier slots are each followed by a time test, run or not.
            // The slots are unrolled, each with its number known when built,
            // so that no jump through a table picks the technique.
            bool stable = true;
            std::exception_ptr leave;
            const auto runSlot = [&](auto ASlot) {
                constexpr int slot = decltype(ASlot)::value;
                stable = stable && ASteps.Technique(ATable, slot);
                // Steps that report an emptied cell instead of raising:
                // the same end as the error, without unwinding.
                if constexpr (requires { ASteps.TakeEmptiedCell(); })
                    if (ASteps.TakeEmptiedCell()) {
                        ATable.AddSolveState(TStepCode::Contradiction);
                        leave = std::make_exception_ptr(TSUAbstractEntity::NoPossibleValueError());
                        return true;
                    }
                if constexpr (slot >= Slot::FirstTimed && slot <= Slot::LastTimed)
                    return ASteps.TimeIsUp(ATable);
                return false;
            };
            if (AnySlot<Slot::First, Slot::Last>(runSlot)) return leave;
            if (!ASteps.IsValid(ATable)) {
                invalid = true;
                ATable.AddSolveState(TStepCode::Contradiction);
                break;
            }
            if (AReference != nullptr && !ASteps.IsCompatible(ATable, *AReference)) return nullptr;
            if (ASteps.TimeIsUp(ATable)) return nullptr;
            if (stable) break;
        }
    } catch (const EChainException&) {
        throw;
    } catch (const Exception&) {
        ATable.AddSolveState(TStepCode::Contradiction);
        return std::current_exception();
    }

    const bool solved = ATable.IsSolved(false);
    if (solved) ATable.AddSolveState(TStepCode::Solved);
    if (ABranch && !solved && !invalid)
        BranchOnFirstChoice(ATable, ASteps, charge, AMaxSolutions, AOption, AStartCol);
    return nullptr;
}
