#pragma once
// The cells of a group: pointers, the first 16 inside the list itself (every
// group of a grid fits), any more in a heap block. A grid's rows, columns
// and squares thus hold their cells without a heap block each.
#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>

class TSUCell;

class TCellList {
public:
    TCellList() = default;
    explicit TCellList(size_t ACount) { resize(ACount); }
    TCellList(const TCellList&) = delete;
    TCellList& operator=(const TCellList&) = delete;

    // ACount cells, every one empty (nullptr).
    void resize(size_t ACount) {
        FHeap.reset();
        FData = FInline.data();
        if (ACount > FInline.size()) {
            FHeap = std::make_unique<TSUCell*[]>(ACount);
            FData = FHeap.get();
        }
        FSize = ACount;
        std::fill_n(FData, ACount, nullptr);
    }
    void clear() { resize(0); }

    size_t size() const { return FSize; }
    TSUCell** data() { return FData; }
    TSUCell* const* data() const { return FData; }
    TSUCell*& operator[](size_t AIndex) { return FData[AIndex]; }
    TSUCell* operator[](size_t AIndex) const { return FData[AIndex]; }
    TSUCell** begin() { return FData; }
    TSUCell** end() { return FData + FSize; }
    TSUCell* const* begin() const { return FData; }
    TSUCell* const* end() const { return FData + FSize; }
    // Bytes of the heap block, 0 while the cells fit inside the list.
    size_t HeapBytes() const { return FHeap ? FSize * sizeof(TSUCell*) : 0; }

private:
    // Only the first FSize entries are ever read.
    std::array<TSUCell*, 16> FInline;
    std::unique_ptr<TSUCell*[]> FHeap;
    // FInline or FHeap: the cells, wherever they live.
    TSUCell** FData = FInline.data();
    size_t FSize = 0;
};
