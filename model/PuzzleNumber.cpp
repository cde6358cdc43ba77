#include "PuzzleNumber.h"

#include <array>
#include <bit>
#include <cctype>

#include "Bits.h"
#include "Table.h"

namespace {

constexpr char Alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// A fixed key: the hash names puzzles, it guards nothing. Changing it would
// renumber every puzzle ever printed.
constexpr uint8_t NumberKey[16] = {'z', 'e', 'n', 'd', 'r', 'i', 'k', '-',
                                   'p', 'u', 'z', 'z', 'l', 'e', '-', '1'};

uint64_t LoadLittleEndian(const uint8_t* AData, size_t ACount) {
    uint64_t word = 0;
    for (size_t i = 0; i < ACount; ++i)
        word |= static_cast<uint64_t>(AData[i]) << (8 * i);
    return word;
}

struct TSipState {
    uint64_t V0, V1, V2, V3;

    void Round() {
        V0 += V1;
        V1 = std::rotl(V1, 13);
        V1 ^= V0;
        V0 = std::rotl(V0, 32);
        V2 += V3;
        V3 = std::rotl(V3, 16);
        V3 ^= V2;
        V0 += V3;
        V3 = std::rotl(V3, 21);
        V3 ^= V0;
        V2 += V1;
        V1 = std::rotl(V1, 17);
        V1 ^= V2;
        V2 = std::rotl(V2, 32);
    }

    void Absorb(uint64_t AWord) {
        V3 ^= AWord;
        Round();
        Round();
        V0 ^= AWord;
    }
};

int Symbol(char AChar) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(AChar)));
    if (c == 'I' || c == 'L') return 1;
    if (c == 'O') return 0;
    for (int i = 0; i < 32; ++i)
        if (Alphabet[i] == c) return i;
    return -1;
}

} // namespace

uint64_t SipHash24(const uint8_t (&AKey)[16], const uint8_t* AData, size_t ALength) {
    const uint64_t k0 = LoadLittleEndian(AKey, 8);
    const uint64_t k1 = LoadLittleEndian(AKey + 8, 8);
    TSipState state{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
                    k1 ^ 0x7465646279746573ULL};
    size_t at = 0;
    for (; at + 8 <= ALength; at += 8)
        state.Absorb(LoadLittleEndian(AData + at, 8));
    state.Absorb(LoadLittleEndian(AData + at, ALength - at) | (static_cast<uint64_t>(ALength & 0xFF) << 56));
    state.V2 ^= 0xFF;
    for (int i = 0; i < 4; ++i)
        state.Round();
    return state.V0 ^ state.V1 ^ state.V2 ^ state.V3;
}

namespace {

// The number of an n x n grid whose cell (x, y) holds AMaskAt(x, y).
template <typename TMaskAt> std::string NumberOfGrid(int AColCount, int AInsideTableWidth, TMaskAt AMaskAt) {
    const int n = AColCount;
    const uint16_t all = AllValuesMask(n);
    // The bytes hashed: column count, square width, then every cell's word
    // in mask-string order, low byte first, so no machine's byte order or
    // word size enters the number.
    std::array<uint8_t, 2 + 2 * 16 * 16> bytes;
    size_t size = 0;
    bytes[size++] = static_cast<uint8_t>(n);
    bytes[size++] = static_cast<uint8_t>(AInsideTableWidth);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            // A given's value, any other cell as every value.
            const uint16_t given = SolvedBit(AMaskAt(x, y) & all);
            const auto word = static_cast<uint16_t>(given | (all & MaskIf(given == 0)));
            bytes[size++] = static_cast<uint8_t>(word & 0xFF);
            bytes[size++] = static_cast<uint8_t>(word >> 8);
        }
    // SipHash mixes every input bit into every output bit; the top 60 of its
    // 64 bits become the twelve symbols, most significant first.
    const uint64_t hash = SipHash24(NumberKey, bytes.data(), size);
    std::string number(PuzzleNumberLength, '0');
    for (int i = 0; i < PuzzleNumberLength; ++i)
        number[i] = Alphabet[(hash >> (64 - 5 * (i + 1))) & 31];
    return number;
}

} // namespace

std::string PuzzleNumber(const TPossibleBinMasks& AMasks, int AInsideTableWidth) {
    return NumberOfGrid(AMasks.size(), AInsideTableWidth, [&AMasks](int x, int y) { return AMasks[x][y]; });
}

std::string PuzzleNumber(const TSU99Table& ATable) {
    // Straight from the columns' cells: every puzzle line read is numbered.
    return NumberOfGrid(ATable.ColCount(), ATable.InsideTableWidth(),
                        [&ATable](int x, int y) { return ATable.FCols[x]->FCells[y]->GetPossible(); });
}

std::optional<std::string> ParsePuzzleNumber(std::string_view AText) {
    std::string number;
    for (char c : AText) {
        if (c == '-' || c == ' ') continue;
        const int symbol = Symbol(c);
        if (symbol < 0 || number.size() == PuzzleNumberLength) return std::nullopt;
        number += Alphabet[symbol];
    }
    if (number.size() != PuzzleNumberLength) return std::nullopt;
    return number;
}
