// The mask-string reader on arbitrary text, for every geometry the model
// accepts. Input: one byte picks the geometry, one seeds the grid's prior
// contents, the rest is the text.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FuzzCheck.h"
#include "model/Exceptions.h"
#include "model/MaskString.h"
#include "model/Table.h"

namespace {

std::vector<std::pair<int, int>> AllGeometries() {
    std::vector<std::pair<int, int>> geometries;
    for (int n = 1; n <= 16; ++n)
        for (int w = 2; w <= n; ++w)
            if (n % w == 0) geometries.emplace_back(n, w);
    return geometries;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Independent reading of the text: the fields, or the index of the first cell
// (in string order) whose field is missing, not hexadecimal or zero.
struct TExpected {
    std::vector<uint16_t> Fields;
    int FirstBad = -1;
};

TExpected Expect(const std::string& AText, int AN) {
    TExpected expected;
    for (int i = 0; i < AN * AN; ++i) {
        const size_t at = static_cast<size_t>(4 * i);
        int value = 0;
        bool good = at + 4 <= AText.size();
        for (size_t k = 0; good && k < 4; ++k) {
            const int digit = HexValue(AText[at + k]);
            good = digit >= 0;
            value = value * 16 + digit;
        }
        if (!good || value == 0) {
            expected.FirstBad = i;
            return expected;
        }
        expected.Fields.push_back(static_cast<uint16_t>(value));
    }
    return expected;
}

std::string Hex4(uint16_t AValue) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", AValue);
    return text;
}

// Stored words of every cell, column by column.
std::vector<uint16_t> StoredWords(const TSU99Table& ATable) {
    std::vector<uint16_t> words;
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y)
            words.push_back(ATable.GetCell(x, y)->FPossible);
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    static const std::vector<std::pair<int, int>> geometries = AllGeometries();
    if (ASize < 2) return 0;
    const auto [n, w] = geometries[AData[0] % geometries.size()];
    const std::string text(reinterpret_cast<const char*>(AData + 2), ASize - 2);

    // One grid per geometry for the whole run: building a grid costs more
    // than reading into it, and every cell is overwritten below anyway.
    static std::map<std::pair<int, int>, std::unique_ptr<TSU99Table>> grids;
    std::unique_ptr<TSU99Table>& grid = grids[{n, w}];
    if (!grid) {
        grid = std::make_unique<TSU99Table>();
        grid->SetGeometry(n, w);
    }
    TSU99Table& table = *grid;
    // Prior contents: any non-empty word, bits above the size included.
    uint32_t state = AData[1] * 2654435761u + 1;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            state = state * 1103515245u + 12345u;
            table.GetCell(x, y)->SetPossible(static_cast<uint16_t>((state >> 8) | 1));
        }
    const std::vector<uint16_t> before = StoredWords(table);

    const TExpected expected = Expect(text, n);
    TMaskStringFault fault{-1, -1};
    bool accepted = true;
    try {
        SetMaskString(table, text, &fault);
    } catch (const Exception&) {
        accepted = false;
    }

    FUZZ_CHECK(accepted == (expected.FirstBad < 0));
    if (!accepted) {
        FUZZ_CHECK(StoredWords(table) == before);
        FUZZ_CHECK(fault.X == expected.FirstBad / n && fault.Y == expected.FirstBad % n);
        return 0;
    }
    // Written back, every field reads as it was given, in capitals, without
    // the bits above the grid's values.
    const uint16_t valueBits = static_cast<uint16_t>((1u << n) - 1);
    std::string written;
    for (const uint16_t field : expected.Fields)
        written += Hex4(static_cast<uint16_t>(field & valueBits));
    FUZZ_CHECK(table.GetMaskString() == written);
    return 0;
}
