#include <gtest/gtest.h>

#include <random>
#include <unordered_set>

#include "model/MaskString.h"
#include "model/PuzzleNumber.h"
#include "model/Sudoku.h"

namespace {

// The number of a grid of that geometry holding AGivens (column, row, value).
std::string NumberOf(int ASize, int AWidth, std::initializer_list<std::tuple<int, int, int>> AGivens) {
    TSU99Table table;
    table.SetGeometry(ASize, AWidth);
    for (const auto& [x, y, value] : AGivens)
        table.GetCell(x, y)->SetValue(value);
    return PuzzleNumber(table);
}

} // namespace

TEST(PuzzleNumber, SipHashGivesTheReferenceVectors) {
    // The authors' vectors: key 00..0F, message 00, 01, .. of each length.
    const std::pair<size_t, uint64_t> vectors[] = {
        {0, 0x726fdb47dd0e0e31}, {1, 0x74f839c593dc67fd}, {2, 0x0d6c8009d9a94f5a},
        {3, 0x85676696d7fb7e2d}, {4, 0xcf2794e0277187b7}, {5, 0x18765564cd99a68d},
        {6, 0xcbc9466e58fee3ce}, {7, 0xab0200f58b01d137}, {8, 0x93f5f5799a932462},
        {9, 0x9e0082df0ba9e4b0}, {15, 0xa129ca6149be45e5}};
    uint8_t key[16];
    uint8_t message[16];
    for (int i = 0; i < 16; ++i)
        key[i] = message[i] = static_cast<uint8_t>(i);
    for (const auto& [length, expected] : vectors)
        EXPECT_EQ(SipHash24(key, message, length), expected) << "length " << length;
}

TEST(PuzzleNumber, StaysTheSameFromRunToRun) {
    // Recorded once: a change here renumbers every puzzle already printed.
    const std::pair<std::string, const char*> cases[] = {
        {NumberOf(9, 3, {}), "S3BVD4FK0M5G"},
        {NumberOf(9, 3, {{0, 0, 5}, {8, 8, 1}, {4, 3, 9}}), "VJ9XMJZZK9QS"},
        {NumberOf(4, 2, {{1, 2, 3}}), "VYRR41J10S3G"},
        {NumberOf(6, 2, {{1, 2, 3}}), "GZN5E968D4WC"},
        {NumberOf(6, 3, {{1, 2, 3}}), "HEF1518PHFPZ"},
        {NumberOf(16, 4, {{15, 15, 16}, {0, 7, 2}}), "5S0F019RM359"},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

TEST(PuzzleNumber, OnlyTheGivensAndTheGeometryCount) {
    TSU99Table puzzle;
    puzzle.GetCell(0, 0)->SetValue(5);
    puzzle.GetCell(3, 4)->SetValue(7);
    const std::string number = PuzzleNumber(puzzle);
    ASSERT_EQ(number.size(), 12u);
    EXPECT_EQ(number.find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ"), std::string::npos) << number;

    // Empty cells written with every bit, or holding a player's candidates,
    // leave the number alone.
    TPossibleBinMasks masks = DecodeMaskString(puzzle.GetMaskString(), 9);
    masks[1][1] = 0xFFFF;
    masks[2][2] = 0x0003;
    EXPECT_EQ(PuzzleNumber(masks, 3), number);
    // A bit above the value count is no candidate: 0x0210 is the given 5.
    TPossibleBinMasks high = masks;
    high[0][0] = 0x0210;
    EXPECT_EQ(PuzzleNumber(high, 3), number);

    // Another given, another value or another square width is another puzzle.
    TPossibleBinMasks other = masks;
    other[0][0] = 0x0008;
    EXPECT_NE(PuzzleNumber(other, 3), number);
    other = masks;
    other[8][8] = 0x0001;
    EXPECT_NE(PuzzleNumber(other, 3), number);
    EXPECT_NE(NumberOf(6, 2, {{0, 0, 1}}), NumberOf(6, 3, {{0, 0, 1}}));
}

TEST(PuzzleNumber, NoTwoOfAHundredThousandMasksShareANumber) {
    // Random walks, one cell changed per step, over every geometry: near
    // neighbours are where a weak hash collides first.
    const std::pair<int, int> geometries[] = {{4, 2}, {6, 2}, {6, 3}, {8, 4}, {9, 3},
                                              {10, 5}, {12, 4}, {12, 3}, {15, 5}, {16, 4}};
    std::mt19937_64 random(2026);
    std::unordered_set<std::string> masks;
    std::unordered_set<std::string> numbers;
    size_t collisions = 0;
    while (masks.size() < 100000) {
        const auto [n, width] = geometries[random() % std::size(geometries)];
        TPossibleBinMasks grid(n);
        const uint16_t all = static_cast<uint16_t>((1u << n) - 1);
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                grid[x][y] = all;
        for (int step = 0; step < 200; ++step) {
            const int x = static_cast<int>(random() % n), y = static_cast<int>(random() % n);
            const int value = static_cast<int>(random() % (n + 1)); // n: empty again
            grid[x][y] = value == n ? all : static_cast<uint16_t>(1u << value);
            std::string key{static_cast<char>(n), static_cast<char>(width)};
            key.append(reinterpret_cast<const char*>(grid[0]), sizeof(uint16_t) * n * n);
            if (!masks.insert(key).second) continue;
            if (!numbers.insert(PuzzleNumber(grid, width)).second) ++collisions;
        }
    }
    EXPECT_EQ(collisions, 0u);
    EXPECT_GE(numbers.size(), 100000u);
}

TEST(PuzzleNumber, ReadsWhatPeopleType) {
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"7QK2M9XA0T4B", "7QK2M9XA0T4B"},
        {"7qk2m9xa0t4b", "7QK2M9XA0T4B"},
        {"7QK2-M9XA-0T4B", "7QK2M9XA0T4B"},
        {"7QK2 M9XA 0T4B", "7QK2M9XA0T4B"},
        {"IL0O00000000", "110000000000"},
        {"7QK2M9XA0T4", std::nullopt},   // eleven symbols
        {"7QK2M9XA0T4BB", std::nullopt}, // thirteen
        {"7QK2M9XA0T4U", std::nullopt},  // U is not in the alphabet
        {"7QK2M9XA0T4*", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParsePuzzleNumber(text), expected) << text;
}
