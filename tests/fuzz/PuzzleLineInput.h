#pragma once
// The input of the puzzle-line targets: one byte for the format option, one
// for the width option, then the line itself. Every byte value maps to an
// option, so no input is wasted; the seed files use readable headers such
// as "0U" (auto format, default width).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "model/Exceptions.h"
#include "model/PuzzleText.h"
#include "model/Table.h"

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

// Parses the input and reads its line into ATable; false when the input is
// too short or the reader refused the line (with a reason, as it must).
inline bool ReadPuzzleLineInput(const uint8_t* AData, size_t ASize, TPuzzleLineInput& AInput,
                                TSU99Table& ATable, TPuzzleShape& AShape) {
    if (!ParsePuzzleLineInput(AData, ASize, AInput)) return false;
    try {
        ReadPuzzleLine(AInput.Line, AInput.Format, AInput.Width, ATable, AShape);
    } catch (const Exception& error) {
        FUZZ_CHECK(!error.Message().empty());
        return false;
    }
    return true;
}
