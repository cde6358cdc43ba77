/*
 * Converts between grids of candidate masks and mask strings. MaskString writes each mask as four
 * uppercase hex digits, high nibble first, and GetMaskString gathers a table's masks by column for
 * it. Decoding fills a separate mask grid and throws at the first bad field, and only SetMasks
 * writes to a table.
 */
#include "MaskString.h"

#include "Bits.h"
#include "Exceptions.h"

namespace {

// Accepts hex digits in either case and answers -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string MaskString(const TPossibleBinMasks& AMasks) {
    static const char digits[] = "0123456789ABCDEF";
    const int n = AMasks.size();
    std::string text;
    text.reserve(static_cast<size_t>(4 * n * n));
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            for (int shift = 12; shift >= 0; shift -= 4)
                text += digits[(AMasks[x][y] >> shift) & 0xF];
    return text;
}

std::string TSU99Table::GetMaskString() const {
    const int n = ColCount();
    TPossibleBinMasks masks(n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            masks[x][y] = GetCell(x, y)->GetPossible();
    return MaskString(masks);
}

TPossibleBinMasks DecodeMaskString(const std::string& AText, int AColCount, TMaskStringFault* AFault) {
    if (AColCount < 1 || AColCount > 16)
        throw Exception("Invalid puzzle geometry (" + std::to_string(AColCount) + ", 0)");
    TPossibleBinMasks masks(AColCount);
    for (int x = 0; x < AColCount; ++x)
        for (int y = 0; y < AColCount; ++y) {
            // On a 9 x 9 grid, cell (1, 2) is field 11, which starts at offset 44.
            const size_t offset = static_cast<size_t>(4 * (AColCount * x + y));
            // A field past the end of the text comes out empty, and a cut-off last field comes out
            // shorter than four characters. Either one fails the size test below.
            const std::string field = offset < AText.size() ? AText.substr(offset, 4) : std::string();
            const auto fail = [&] {
                if (AFault != nullptr) *AFault = TMaskStringFault{x, y};
            };
            int value = 0;
            bool hex = field.size() == 4;
            for (char c : field) {
                const int digit = HexDigit(c);
                if (digit < 0) hex = false;
                // A bad digit adds 0, which keeps the sum defined; the value is only used when
                // every digit was valid.
                value = value * 16 + std::max(digit, 0);
            }
            if (!hex) {
                fail();
                throw Exception("'" + field + "' is not a valid hexadecimal value");
            }
            // Only an all-zero field is refused here. A field with bits only above the value count
            // passes, and FindValuelessField is what catches it.
            if (value == 0) {
                fail();
                throw TSUAbstractEntity::NoPossibleValueError();
            }
            masks[x][y] = static_cast<uint16_t>(value);
        }
    return masks;
}

std::optional<TMaskStringFault> FindValuelessField(const TPossibleBinMasks& AMasks, int AColCount) {
    const uint16_t all = AllValuesMask(AColCount);
    for (int x = 0; x < AColCount; ++x)
        for (int y = 0; y < AColCount; ++y)
            if ((AMasks[x][y] & all) == 0) return TMaskStringFault{x, y};
    return std::nullopt;
}

void SetMasks(TSU99Table& ATable, const TPossibleBinMasks& AMasks) {
    for (int x = 0; x < ATable.ColCount(); ++x)
        for (int y = 0; y < ATable.RowCount(); ++y)
            ATable.GetCell(x, y)->SetPossible(AMasks[x][y]);
}

void SetMaskString(TSU99Table& ATable, const std::string& AText, TMaskStringFault* AFault) {
    SetMasks(ATable, DecodeMaskString(AText, ATable.ColCount(), AFault));
}
