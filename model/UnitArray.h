#pragma once
// Groups owned by a grid or a square, made in place and never moved: cells
// keep pointers to their groups, and square lines to their square. They live
// in room their owner sets aside (a grid's in its one block), or up to
// AInline inside the array itself, or else in one heap block of the
// array's, never in a block each. The array hands out pointers to its
// groups, as a list of separately owned ones would.
#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

template <typename T, size_t AInline = 0> class TUnitArray {
public:
    class iterator {
    public:
        explicit iterator(T* AAt) : FAt(AAt) {}
        T* operator*() const { return FAt; }
        iterator& operator++() {
            ++FAt;
            return *this;
        }
        bool operator==(const iterator&) const = default;

    private:
        T* FAt;
    };

    TUnitArray() = default;
    TUnitArray(const TUnitArray&) = delete;
    TUnitArray& operator=(const TUnitArray&) = delete;
    ~TUnitArray() { clear(); }

    // Room for ACount groups, made next by emplace_back; on an empty array.
    // With ARoom, the groups go there instead, room its owner keeps until
    // the groups are gone.
    void reserve(size_t ACount, T* ARoom = nullptr) {
        if (FSize != 0) throw std::logic_error("TUnitArray: room is set aside before the first group");
        Free();
        if (ARoom != nullptr) {
            FData = ARoom;
            FCapacity = ACount;
        } else if (ACount > AInline) {
            FData = FHeap = std::allocator<T>().allocate(ACount);
            FCapacity = ACount;
        }
    }
    template <typename... TArgs> T* emplace_back(TArgs&&... AArgs) {
        if (FSize == FCapacity) throw std::logic_error("TUnitArray: no room set aside");
        T* group = std::construct_at(FData + FSize, std::forward<TArgs>(AArgs)...);
        ++FSize;
        return group;
    }
    // Destroys the groups, last made first, and frees the room.
    void clear() {
        while (FSize > 0)
            std::destroy_at(FData + --FSize);
        Free();
    }

    size_t size() const { return FSize; }
    T* operator[](size_t AIndex) const { return FData + AIndex; }
    iterator begin() const { return iterator(FData); }
    iterator end() const { return iterator(FData + FSize); }
    // Bytes of its own heap block, 0 while the groups live inside the array
    // or in room of its owner.
    size_t HeapBytes() const { return FHeap ? FCapacity * sizeof(T) : 0; }

private:
    T* Inline() { return reinterpret_cast<T*>(FInline.data()); }
    void Free() {
        if (FHeap) std::allocator<T>().deallocate(FHeap, FCapacity);
        FHeap = nullptr;
        FData = Inline();
        FCapacity = AInline;
    }

    alignas(T) std::array<std::byte, AInline * sizeof(T)> FInline;
    // FInline or FHeap: the groups, wherever they live.
    T* FData = Inline();
    T* FHeap = nullptr;
    size_t FSize = 0;
    size_t FCapacity = AInline;
};
