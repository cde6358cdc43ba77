#pragma once
// Cells and groups of cells. Every entity carries a 16-bit candidate mask;
// bit k set means value k+1 is still possible.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Bits.h"
#include "CellChanges.h"
#include "CellList.h"
#include "Exceptions.h"
#include "Room.h"
#include "Types.h"
#include "UnitArray.h"

class TSUEntity;
class TSUCell;
class TSU33Table;

class TSUAbstractEntity {
public:
    TSUAbstractEntity() = default;
    virtual ~TSUAbstractEntity() = default;

    // Virtual slots, in their fixed order.
    virtual void SetBinValue(uint16_t AValue);
    virtual uint16_t GetPossible() const;
    // Inline, for the solver's loops over cells; the empty mask stays
    // stored, and callers treat the error as a contradiction.
    virtual void SetPossible(uint16_t AMask) {
        if (AMask == FPossible) return;
        FPossible = AMask;
        if (AMask == 0) RaiseNoPossibleValue();
    }
    virtual uint16_t GetExclusivePossible() const;
    virtual void RemovePossible(uint16_t AMask, TPointArray& AChanged);
    virtual void Check() = 0;

    uint16_t GetBinValue() const;
    void GetPossibleValues(std::vector<int>& AValues) const;
    std::vector<int> GetPossibleValues() const;
    void Clear() { SetPossible(0xFFFF); }

    // The stored word; in groups only a cache of the last GetPossible.
    mutable uint16_t FPossible = 0xFFFF;

    // The error SetPossible raises on an empty mask, and raising it.
    static EPossibleBinMaskError NoPossibleValueError();
    [[noreturn]] static void RaiseNoPossibleValue();
};

class TSUCell final : public TSUAbstractEntity {
public:
    explicit TSUCell(int AValueCount) {
        if (AValueCount > 16) RaiseTooManyValues();
        FValueCount = AValueCount;
    }

    uint16_t GetPossible() const override {
        return static_cast<uint16_t>(FPossible & AllValuesMask(FValueCount));
    }
    uint16_t GetExclusivePossible() const override;
    void Check() override;
    // Reports a change to the table's log first (FChanges).
    void SetPossible(uint16_t AMask) override {
        if (!TrySetPossible(AMask)) RaiseNoPossibleValue();
    }
    // SetPossible answering false where it raises: the empty mask is stored
    // all the same. For the solver's steps, to which an emptied cell is the
    // usual end of a guess rather than an exceptional one.
    bool TrySetPossible(uint16_t AMask) {
        if (AMask == FPossible) return true;
        if (FChanges != nullptr) FChanges->Note(FChangeIndex, GetPossible());
        FPossible = AMask;
        return AMask != 0;
    }

    // The same answer as TSUAbstractEntity::GetBinValue, inline for the
    // solver's and the checks' loops over cells.
    uint16_t GetBinValue() const { return SolvedBit(GetPossible()); }

    void AddEntity(TSUEntity* AEntity) {
        if (FEntityCount == static_cast<int>(FEntities.size())) RaiseTooManyGroups();
        FEntities[FEntityCount++] = AEntity;
    }
    int EntityCount() const { return FEntityCount; }
    TSUEntity* GetEntity(int AIndex) const { return FEntities[AIndex]; }

    int GetValue() const;
    void SetValue(int AValue);
    std::string GetText() const;
    // GetText's one character.
    char GetChar() const;
    void SetText(const std::string& AText);
    // SetText of the one-character text AChar.
    void SetChar(char AChar);

    int FValueCount = 0;
    int FRow = 0;
    int FCol = 0;
    // Where the cell of a table reports its changes, under its index there;
    // none for a cell outside a table. A table's cells keep their value
    // count, so a change of mask is a change of what the log records.
    TCellChanges* FChanges = nullptr;
    int FChangeIndex = 0;

private:
    // Out of line: cells are made by the thousand.
    [[noreturn]] static void RaiseTooManyValues();
    [[noreturn]] static void RaiseTooManyGroups();

    // Square, row, column: a cell of a grid belongs to exactly three groups.
    std::array<TSUEntity*, 3> FEntities{};
    int FEntityCount = 0;
};

class TSUEntity : public TSUAbstractEntity {
public:
    uint16_t GetPossible() const override;
    void RemovePossible(uint16_t AMask, TPointArray& AChanged) override;
    virtual int GetCellCount() const { return 0; }
    virtual TSUCell* GetCell(int AIndex) const = 0;
    virtual void SetCell(int AIndex, TSUCell* ACell) = 0;
    virtual void Assign(const TSUEntity* ASource);

    // Borrowed: the per-unit workers of the solver, defined in solver/,
    // which this library never sees.
    // solver/BasicTechniques.cpp
    void EliminateSolvedValues(TPointArray& APoints);
    void ApplyHiddenSingle(TPointArray& APoints);
    // solver/NakedSubsets.cpp
    void ApplyNakedSubset(TPointArray& APoints);
    // solver/HiddenSubsets.cpp
    uint16_t FindHiddenSubset(int ADepth);
    bool ApplyHiddenSubset();
};

class TSUCells : public TSUEntity {
public:
    // ARoom, when given, is where the group makes its cells (when it owns
    // them) instead of room of its own; the owner of the room keeps it until
    // the group is gone.
    TSUCells(int ACount, int AValueCount, bool AOwnsCells, TSUCell* ARoom = nullptr);
    ~TSUCells() override;

    void Check() override;
    int GetCellCount() const override { return static_cast<int>(FCells.size()); }
    TSUCell* GetCell(int AIndex) const override { return FCells[AIndex]; }
    void SetCell(int AIndex, TSUCell* ACell) override;
    void Assign(const TSUEntity* ASource) override;
    void FreeCells();

    // True when two solved cells hold the same value (what Check raises on).
    bool HasRepeatedValue() const;
    // Heap bytes the group holds beyond itself (its cell list and the cells
    // it owns), each block with its allocator header.
    size_t HeapBytes() const;

    bool FOwnsCells = false;
    TCellList FCells;

protected:
    // The repeated-value text of Check; raises the plain Exception.
    void CheckCells();

private:
    // Makes ACount cells of AValueCount values in ARoom, or in room of the
    // group's own, as its cells.
    void MakeCells(int ACount, int AValueCount, TSUCell* ARoom);

    // The cells the group made, in one block that never moves: a branch
    // child builds its cells anew, and cells point to their groups.
    TSUCell* FOwned = nullptr;
    int FOwnedCount = 0;
    TRoom FOwnRoom;
};

class TSU9Row final : public TSUCells {
public:
    using TSUCells::TSUCells;
    void Check() override;
};

class TSU9Col final : public TSUCells {
public:
    using TSUCells::TSUCells;
    void Check() override;
};

class TSU33TableLine : public TSUEntity {
public:
    TSU33TableLine(TSU33Table* ASquare, int AIndex) : FSquare(ASquare), FIndex(AIndex) {}
    uint16_t GetPossible() const override;
    void Check() override {}
    int GetCellCount() const override { return 0; }
    void SetCell(int AIndex, TSUCell* ACell) override;

    TSU33Table* FSquare;
    int FIndex;
};

class TSU33TableRow final : public TSU33TableLine {
public:
    using TSU33TableLine::TSU33TableLine;
    uint16_t GetExclusivePossible() const override;
    int GetCellCount() const override;
    TSUCell* GetCell(int AIndex) const override;
};

class TSU33TableCol final : public TSU33TableLine {
public:
    using TSU33TableLine::TSU33TableLine;
    uint16_t GetExclusivePossible() const override;
    int GetCellCount() const override;
    TSUCell* GetCell(int AIndex) const override;
};

class TSU33Table final : public TSUCells {
public:
    TSU33Table(int AWidth, int AHeight, bool AOwnsCells, TSUCell* ARoom = nullptr);
    void Check() override;

    int Width() const { return static_cast<int>(FTableCols.size()); }
    int Height() const { return static_cast<int>(FTableRows.size()); }
    TSUCell* GetCellAt(int ACol, int ARow) const { return FCells[ACol + ARow * Width()]; }
    TSU33TableCol& GetTableCol(int AIndex);
    TSU33TableRow& GetTableRow(int AIndex);
    // TSUCells::HeapBytes and the lines'.
    size_t HeapBytes() const;

    // Squares of the usual grids have at most 4 of each; those stay inside.
    TUnitArray<TSU33TableRow, 4> FTableRows;
    TUnitArray<TSU33TableCol, 4> FTableCols;
};

void AddPoint(TPointArray& APoints, TPoint APoint);
void AddCellPoint(TPointArray& APoints, const TSUCell* ACell);
