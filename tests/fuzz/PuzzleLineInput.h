#pragma once
// The input of the puzzle-line targets: one byte for the format option, one
// for the width option, then the line itself. Every byte value maps to an
// option, so no input is wasted; the seed files use readable headers such
// as "0U" (auto format, default width).
#include <cstddef>
#include <cstdint>
#include <string>

#include "cli/PuzzleReader.h"

struct TPuzzleLineInput {
    TPuzzleFormat Format = TPuzzleFormat::Auto;
    int Width = 0; // 0 to 16, as --width allows
    std::string Line;
};

inline bool ParsePuzzleLineInput(const uint8_t* AData, size_t ASize, TPuzzleLineInput& AInput) {
    if (ASize < 2) return false;
    static constexpr TPuzzleFormat kFormats[] = {TPuzzleFormat::Auto, TPuzzleFormat::Chars,
                                                 TPuzzleFormat::Mask};
    AInput.Format = kFormats[AData[0] % 3];
    AInput.Width = AData[1] % 17;
    AInput.Line.assign(reinterpret_cast<const char*>(AData + 2), ASize - 2);
    return true;
}
