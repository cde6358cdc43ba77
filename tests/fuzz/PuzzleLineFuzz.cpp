// The command-line line reader on arbitrary lines, with every format and
// width option.
#include <cstdint>

#include "FuzzCheck.h"
#include "PuzzleLineInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    TPuzzleLineInput input;
    // One grid for the whole run: the reader sets its geometry afresh anyway.
    static TSU99Table table;
    TPuzzleShape shape;
    if (!ReadPuzzleLineInput(AData, ASize, input, table, shape)) return 0;

    // A valid geometry, the one reported, and the one the options asked for.
    const int n = shape.Size;
    FUZZ_CHECK(n >= 1 && n <= 16);
    FUZZ_CHECK(shape.Width >= 2 && n % shape.Width == 0);
    FUZZ_CHECK(input.Width == 0 || shape.Width == input.Width);
    FUZZ_CHECK(table.ColCount() == n && table.RowCount() == n && table.SquareCount() == n);
    FUZZ_CHECK(table.InsideTableWidth() == shape.Width);
    const size_t cells = static_cast<size_t>(n * n);
    const bool asChars = input.Line.size() == cells;
    const bool asMasks = input.Line.size() == 4 * cells;
    FUZZ_CHECK(asChars || asMasks);
    FUZZ_CHECK(input.Format != TPuzzleFormat::Chars || asChars);
    FUZZ_CHECK(input.Format != TPuzzleFormat::Mask || asMasks);

    // Every cell keeps a value it may take.
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            FUZZ_CHECK(table.GetCell(x, y)->GetPossible() != 0);
    return 0;
}
