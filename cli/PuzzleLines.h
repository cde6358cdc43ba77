#pragma once
// The puzzle lines of an input stream, read with a bounded memory.
#include <cstddef>
#include <istream>
#include <string>

struct TInputLine {
    int Number = 0;       // from 1
    std::string Text;     // without surrounding blanks, tabs and carriage returns
    bool TooLong = false; // longer than the longest puzzle form; Text holds its start
};

class TPuzzleLines {
public:
    TPuzzleLines(std::istream& AIn, size_t AMaxLength) : FIn(AIn), FMaxLength(AMaxLength) {}

    // The next line that is neither blank nor a comment ('#' first). A line
    // that grows past AMaxLength is handed over at once, marked too long,
    // and the rest of it is passed over on the next call without being
    // kept. False at the end of the input or when it cannot be read.
    bool Next(TInputLine& ALine);

    // True when reading failed, as opposed to reaching the end.
    bool ReadFailed() const { return FIn.bad(); }
    // True when more input is read already, so that the next line comes
    // without waiting.
    bool InputWaiting() const { return FIn.rdbuf() != nullptr && FIn.rdbuf()->in_avail() > 0; }

private:
    // The next character, or eof at the end or on a failed read.
    std::istream::int_type Get();

    std::istream& FIn;
    size_t FMaxLength;
    int FNumber = 0;
    bool FSkipRest = false;
};
