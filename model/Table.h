#pragma once
// The puzzle grid: geometry and units, validity, the step log, copies, the
// tree of child grids, and the solver's and generator's methods, which are
// declared here under their own names and defined in those libraries (the
// blocks marked "Borrowed" say in which file).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Entities.h"
#include "SolveLog.h"
#include "Types.h"

// State another layer keeps per table (the solver's scratch space). The
// table owns it and frees it with itself but never looks inside.
class TTableScratch {
public:
    virtual ~TTableScratch() = default;
    // Heap bytes it holds, itself included.
    virtual size_t Bytes() const = 0;
};

// Memory a search tree may take (the tables' own accounting, TSU99Table::Bytes)
// before the search ends as it does when its time is up.
constexpr uint64_t DefaultMemoryLimit = 192ull << 20;
// The time budget of a new table, in milliseconds.
constexpr uint32_t DefaultTimeLimit = 5000;

// Square width chosen for a column count; 1 (refused by SetGeometry) when
// the count has no divisor between 2 and its square root.
int DefaultInsideTableWidth(int AColCount);

class TSU99Table {
public:
    // A root grid: 9 x 9 with 3 x 3 squares, every candidate in every cell.
    TSU99Table();
    // A root of the given geometry, every candidate in every cell; raises
    // Exception for a geometry SetGeometry refuses.
    TSU99Table(int AColCount, int AInsideTableWidth);
    ~TSU99Table();
    TSU99Table(const TSU99Table&) = delete;
    TSU99Table& operator=(const TSU99Table&) = delete;

    // A new child of AParent, appended to its children (which own it), as a
    // full copy of the parent: geometry, masks, time fields and log.
    static TSU99Table& CreateChild(TSU99Table& AParent);

    // ---- geometry ----
    void SetGeometry(int AColCount, int AInsideTableWidth);
    int ColCount() const { return static_cast<int>(FCols.size()); }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    int SquareCount() const { return static_cast<int>(FSquares.size()); }
    int InsideTableWidth() const { return FInsideTableWidth; }
    int InsideTableHeight() const { return ColCount() / FInsideTableWidth; }
    int SquareColCount() const { return ColCount() / FInsideTableWidth; }
    int SquareRowCount() const { return RowCount() / InsideTableHeight(); }
    TSUCell* GetCell(int ACol, int ARow) const { return FCols[ACol]->FCells[ARow]; }
    TSU33Table* GetSquare(int ASquareCol, int ASquareRow) const {
        return FSquares[ASquareCol + ASquareRow * SquareColCount()];
    }
    void CellToSquare(int ACol, int ARow, int& ASquareCol, int& ASquareRow, int& AColInSquare,
                      int& ARowInSquare) const;
    void FindCell(const TSUCell* ACell, TPoint& APos) const;
    void GetSymmetricPoint(int ACol, int ARow, uint8_t ASymmetry, TPoint& APoint) const;
    void FreeEntities();

    // ---- validity ----
    bool IsValid() const;
    int EmptyCellCount() const;
    void ResetCandidates();

    // ---- step log ----
    void AddSolveState(TStepCode ACode, const std::string& AText = std::string());
    void BeginStep(TStepCode ACode);
    bool AddStepPoints(const TPointArray& APoints);
    void EndStep(const TSUSolveStateTable& AState);
    void ClearSolveStates() { FSolveStates.Clear(); }
    int SolveStateCount() const { return FSolveStates.Count(); }
    // A copy of entry AIndex; no range check, AIndex is below SolveStateCount.
    TSUSolveStateTable GetSolveState(int AIndex) const { return FSolveStates.Get(AIndex); }
    // Only the code of entry AIndex, without rebuilding its masks.
    TStepCode GetSolveStateCode(int AIndex) const { return FSolveStates.Code(AIndex); }

    // ---- copies ----
    void Assign(const TSU99Table* ASource);
    void Clear();

    // ---- tree ----
    int AddChild(std::unique_ptr<TSU99Table> AChild);
    TSU99Table* Parent() const { return FParent; }
    TSU99Table* Root();
    const TSU99Table* Root() const;
    int ChildCount() const { return static_cast<int>(FChildren.size()); }
    TSU99Table* GetChild(int AIndex) const;
    void ClearChildren();
    // Called on the root after grids of its tree were freed or a grid of it
    // was rebuilt (SetGeometry), so that whoever keeps pointers into the tree
    // (the board) lets go of them there and then.
    std::function<void()> OnTreeChange;

    // ---- memory ----
    // Heap bytes this table holds on its own: cells, groups, the log entries
    // it wrote (shared ones count for their writer), scratch space. Children
    // are not included.
    size_t Bytes() const;
    // Drops what only a running solve needs (scratch space, room for step
    // points, the log's append cache); a later solve sets it up again.
    void ReleaseSolveScratch();
    // The same short of the scratch space, which a branching table keeps
    // for its children to start from.
    void ReleaseStepRoom();

    // ---- queries ----
    bool IsSolved(bool ASearchChildren) const;
    int CountSolutions() const;
    bool IsCompatible(const TSU99Table& AOther) const;
    // Borrowed: defined by the solver, in solver/Level.cpp.
    uint8_t Level() const;

    // ---- mask string ----
    std::string GetMaskString() const;

    // ---- solver ----
    // Borrowed: the solver's methods are declared here and defined in
    // solver/, which this library never sees; each group names its file.
    // solver/BasicTechniques.cpp
    bool EliminateInRows();
    bool EliminateInCols();
    bool EliminateInSquares();
    bool SolveHiddenSingles();
    // solver/SquareLineTechniques.cpp
    bool SolvePointing(bool ARows);
    bool SolveClaiming(bool ARows);
    // solver/NakedSubsets.cpp
    bool SolveNakedSubsets();
    // solver/HiddenSubsets.cpp
    bool SolveHiddenSubsets();
    // solver/XWings.cpp
    bool SolveXWings();
    // solver/SolveDriver.cpp, over the driver of solver/SolveDriver.h
    // (SolveWith runs it with other steps).
    void Solve(bool ABranch, int AMaxSolutions, uint8_t AOption, int AStartCol, const TSU99Table* AReference);

    // ---- generator ----
    // Borrowed: defined in generator/, which builds them for its own random
    // source (generator/Generator.h); ARandom draws the random choices.
    // generator/FillRandomSolution.cpp
    template <typename TRandom> void FillRandomSolution(bool AYieldProcessor, TRandom& ARandom);
    // generator/Generate.cpp
    template <typename TRandom>
    void Generate(TSymmetries ASymmetries, bool AYieldProcessor, TRandom& ARandom);

    // Fields, in their documented order.
    int FInsideTableWidth = 3;
    // Where the grid makes its squares, rows and columns and the squares
    // their cells: one block; declared before them so that it outlives them.
    TRoom FRoom;
    TUnitArray<TSU33Table> FSquares;
    TUnitArray<TSU9Row> FRows;
    TUnitArray<TSU9Col> FCols;
    TSU99Table* FParent = nullptr;
    std::vector<std::unique_ptr<TSU99Table>> FChildren;
    uint32_t FStartTick = 0;
    uint32_t FTimeLimit = DefaultTimeLimit;
    // Memory budget of a search in bytes, shared by the tree like the time.
    uint64_t FMemoryLimit = DefaultMemoryLimit;
    TSolveLog FSolveStates;
    TSUSolveStateTable FCurrentState;
    // Created by the first technique call that needs it; never copied.
    std::unique_ptr<TTableScratch> FScratch;
    // What the cells changed since the last log entry; they note it there.
    TCellChanges FCellChanges;

private:
    friend class TTablePool;

    // Lets go of what a search left in a table that is kept for another
    // (TablePool.h): log, scratch, parent, children's room, step points,
    // and the budgets it was given.
    void ForgetSearch();
    void SetParent(TSU99Table* AParent);
    // Every cell noted as changed since the last log entry, with the mask
    // that entry holds: for cells changed without noting it.
    void NoteEveryCell();
    void NotifyTreeChange() const;
    // IsValid of a grid whose every cell holds one value.
    bool EveryUnitHoldsEveryValue() const;
    void AppendSolveState(TStepCode ACode, const TPointArray& APoints, const std::string& AText);
};
