#pragma once
// Raw room in one heap block for objects that their owners make in place
// and destroy themselves: the cells a group makes (TSUCells), or all the
// cells and groups of a grid.
#include <cstddef>
#include <memory>

class TRoom {
public:
    // Every part laid out in the room starts at a multiple of this.
    static constexpr size_t Alignment = alignof(std::max_align_t);

    TRoom() = default;
    TRoom(const TRoom&) = delete;
    TRoom& operator=(const TRoom&) = delete;
    ~TRoom() { Free(); }

    // ABytes of room, in place of any room held before.
    void Reserve(size_t ABytes) {
        Free();
        const size_t units = (ABytes + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
        if (units == 0) return;
        FData = std::allocator<std::max_align_t>().allocate(units);
        FUnits = units;
    }
    void Free() {
        if (FData != nullptr) std::allocator<std::max_align_t>().deallocate(FData, FUnits);
        FData = nullptr;
        FUnits = 0;
    }
    // The room at AOffset bytes, for objects of type T.
    template <typename T> T* At(size_t AOffset) const {
        return reinterpret_cast<T*>(reinterpret_cast<std::byte*>(FData) + AOffset);
    }
    size_t Bytes() const { return FUnits * sizeof(std::max_align_t); }

    // AOffset moved on past ACount objects of type T, to the next part's start.
    template <typename T> static size_t After(size_t AOffset, size_t ACount) {
        const size_t end = AOffset + ACount * sizeof(T);
        return (end + Alignment - 1) / Alignment * Alignment;
    }

private:
    std::max_align_t* FData = nullptr;
    size_t FUnits = 0;
};
