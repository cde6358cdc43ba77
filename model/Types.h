#pragma once
// Small value types shared by the model, the solver and the board.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "StepCodes.h"

// What a heap block holding ABytes costs in the memory accounting: the
// allocator adds a header to every block; no bytes, no block.
constexpr size_t HeapBlockBytes(size_t ABytes) {
    return ABytes == 0 ? 0 : ABytes + 16;
}

struct TPoint {
    int32_t X = 0; // column
    int32_t Y = 0; // row
    bool operator==(const TPoint&) const = default;
};

using TPointArray = std::vector<TPoint>;

// Candidate masks of every cell, indexed [column][row]. Stored inline (at most
// 16 x 16) so that a log entry copies without touching the heap.
class TPossibleBinMasks {
public:
    TPossibleBinMasks() = default;
    explicit TPossibleBinMasks(int ACount) : FCount(static_cast<uint8_t>(ACount)) {}

    int size() const { return FCount; }
    uint16_t* operator[](int ACol) { return FData.data() + ACol * FCount; }
    const uint16_t* operator[](int ACol) const { return FData.data() + ACol * FCount; }
    bool operator==(const TPossibleBinMasks& AOther) const {
        if (FCount != AOther.FCount) return false;
        for (int i = 0; i < FCount * FCount; ++i)
            if (FData[i] != AOther.FData[i]) return false;
        return true;
    }

private:
    uint8_t FCount = 0;
    std::array<uint16_t, 256> FData{};
};

// One step of the solve log.
struct TSUSolveStateTable {
    TStepCode Code = TStepCode::SolveStart;
    TPossibleBinMasks Masks;
    TPointArray Points;
    std::string Text;
};

// A set of symmetry kinds 1..5 (see TSU99Table::GetSymmetricPoint).
class TSymmetries {
public:
    TSymmetries() = default;
    TSymmetries(std::initializer_list<int> AKinds) {
        for (int k : AKinds)
            Include(k);
    }
    bool Contains(int AKind) const { return AKind >= 1 && AKind <= 5 && (FBits >> AKind) & 1; }
    void Include(int AKind) {
        if (AKind >= 1 && AKind <= 5) FBits |= static_cast<uint8_t>(1u << AKind);
    }
    void Exclude(int AKind) {
        if (AKind >= 1 && AKind <= 5) FBits &= static_cast<uint8_t>(~(1u << AKind));
    }
    bool Empty() const { return FBits == 0; }

private:
    uint8_t FBits = 0;
};
