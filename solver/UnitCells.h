#pragma once
// The cells of one unit, fetched once through the unit's virtual accessors so
// that the per-unit workers can loop over plain pointers. Units of a grid hold
// at most 16 cells and stay on the stack; larger free-standing units spill to
// the heap.
#include <algorithm>
#include <array>
#include <vector>

#include "model/Entities.h"

class TUnitCells {
public:
    explicit TUnitCells(const TSUEntity& AUnit) : FCount(AUnit.GetCellCount()) {
        TSUCell** cells = FInline.data();
        if (FCount > static_cast<int>(FInline.size())) {
            FHeap.resize(static_cast<size_t>(FCount));
            cells = FHeap.data();
        }
        for (int i = 0; i < FCount; ++i)
            cells[i] = AUnit.GetCell(i);
        FCells = cells;
    }
    TUnitCells(const TUnitCells&) = delete;
    TUnitCells& operator=(const TUnitCells&) = delete;

    TSUCell* const* Data() const { return FCells; }
    int Count() const { return FCount; }

private:
    int FCount;
    TSUCell** FCells = nullptr;
    std::array<TSUCell*, 16> FInline{};
    std::vector<TSUCell*> FHeap;
};

// Scratch words for one unit, zeroed, on the stack up to 16 entries. Only
// the entries asked for are zeroed: the workers run for every unit of every
// pass, on units mostly smaller than the room.
template <typename T> class TUnitScratch {
public:
    explicit TUnitScratch(int ACount) {
        if (ACount > static_cast<int>(FInline.size())) {
            FHeap.resize(static_cast<size_t>(ACount));
            FData = FHeap.data();
        } else {
            std::fill_n(FData, ACount, T{});
        }
    }
    TUnitScratch(const TUnitScratch&) = delete;
    TUnitScratch& operator=(const TUnitScratch&) = delete;
    T& operator[](int AIndex) { return FData[AIndex]; }
    const T& operator[](int AIndex) const { return FData[AIndex]; }

private:
    std::array<T, 16> FInline;
    std::vector<T> FHeap;
    T* FData = FInline.data();
};

// Room for the points of any one step (at most every cell of the grid), set
// aside once so that later steps never grow these lists.
inline void ReserveStepPoints(TPointArray& AUnitPoints, TPointArray& AStepPoints, int AColCount) {
    const size_t room = static_cast<size_t>(AColCount * AColCount);
    if (AUnitPoints.capacity() < room) AUnitPoints.reserve(room);
    if (AStepPoints.capacity() < room) AStepPoints.reserve(room);
}
