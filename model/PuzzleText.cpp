#include "PuzzleText.h"

#include <memory>

#include "Exceptions.h"
#include "MaskString.h"
#include "TablePool.h"

namespace {

// Column counts a puzzle may have: every size from 4 to 16 that has a square
// width of its own.
constexpr int kSizes[] = {4, 6, 8, 9, 10, 12, 14, 15, 16};

// N with N * N * AFieldLength == ALength, or 0.
int SizeForLength(size_t ALength, size_t AFieldLength) {
    for (const int n : kSizes)
        if (static_cast<size_t>(n * n) * AFieldLength == ALength) return n;
    return 0;
}

// Positions in messages count from 1, as people count columns and rows.
std::string Where(int AX, int AY) {
    return " at column " + std::to_string(AX + 1) + ", row " + std::to_string(AY + 1);
}

void ReadChars(const std::string& ALine, TSU99Table& ATable) {
    const int n = ATable.ColCount();
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            try {
                ATable.GetCell(x, y)->SetChar(ALine[static_cast<size_t>(y * n + x)]);
            } catch (const Exception& error) {
                throw Exception(error.Message() + Where(x, y));
            }
        }
}

void ReadMasks(const std::string& ALine, TSU99Table& ATable) {
    const int n = ATable.ColCount();
    TMaskStringFault fault;
    TPossibleBinMasks masks;
    try {
        masks = DecodeMaskString(ALine, n, &fault);
    } catch (const Exception& error) {
        throw Exception(error.Message() + Where(fault.X, fault.Y));
    }
    // A field whose bits all lie above the size leaves the cell without a
    // value to take; the copy for solving would fail on it.
    if (const auto valueless = FindValuelessField(masks, n))
        throw Exception(
            "Mask field '" + ALine.substr(static_cast<size_t>(4 * (n * valueless->X + valueless->Y)), 4) +
            "' allows no value from 1 to " + std::to_string(n) + Where(valueless->X, valueless->Y));
    SetMasks(ATable, masks);
}

} // namespace

std::string GridToChars(const TSU99Table& ATable) {
    std::string text;
    text.reserve(static_cast<size_t>(ATable.ColCount() * ATable.RowCount()));
    // Row by row, from the rows' own cell lists, a character per cell: a
    // line per solved puzzle is written.
    for (const TSU9Row* row : ATable.FRows)
        for (const TSUCell* cell : row->FCells)
            text += cell->GetChar();
    return text;
}

namespace {

// Works out AShape from ALine's length, raising when it fits no size; true
// when the line is in characters, false for a mask string.
bool ReadShape(const std::string& ALine, TPuzzleFormat AFormat, int AWidth, TPuzzleShape& AShape) {
    const int charsSize = AFormat == TPuzzleFormat::Mask ? 0 : SizeForLength(ALine.size(), 1);
    const int maskSize = AFormat == TPuzzleFormat::Chars ? 0 : SizeForLength(ALine.size(), 4);
    const bool chars = charsSize != 0;
    const int n = chars ? charsSize : maskSize;
    if (n == 0) {
        const char* form = AFormat == TPuzzleFormat::Chars  ? " as characters"
                           : AFormat == TPuzzleFormat::Mask ? " as a mask string"
                                                            : "";
        throw Exception("Line length " + std::to_string(ALine.size()) + " fits no puzzle size" + form);
    }
    AShape.Size = n;
    AShape.Width = AWidth != 0 ? AWidth : DefaultInsideTableWidth(n);
    return chars;
}

void ReadCells(const std::string& ALine, bool AChars, TSU99Table& ATable) {
    if (AChars)
        ReadChars(ALine, ATable);
    else
        ReadMasks(ALine, ATable);
}

} // namespace

void ReadPuzzleLine(const std::string& ALine, TPuzzleFormat AFormat, int AWidth, TSU99Table& ATable,
                    TPuzzleShape& AShape) {
    const bool chars = ReadShape(ALine, AFormat, AWidth, AShape);
    ATable.SetGeometry(AShape.Size, AShape.Width);
    ReadCells(ALine, chars, ATable);
}

std::unique_ptr<TSU99Table> ReadPuzzleLine(const std::string& ALine, TPuzzleFormat AFormat, int AWidth,
                                           TPuzzleShape& AShape) {
    const bool chars = ReadShape(ALine, AFormat, AWidth, AShape);
    // Every cell is read, so a kept table serves as well as a new one.
    std::unique_ptr<TSU99Table> table = TakeKeptTable(AShape.Size, AShape.Width);
    if (!table) table = std::make_unique<TSU99Table>(AShape.Size, AShape.Width);
    ReadCells(ALine, chars, *table);
    return table;
}
