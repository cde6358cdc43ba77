#include "PuzzleLines.h"

namespace {

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\r';
}

} // namespace

std::istream::int_type TPuzzleLines::Get() {
    // Straight from the buffer: istream::get builds a sentry for every
    // character, which costs more than reading the line. A failing read
    // ends as it does there, with the stream marked bad.
    const auto eof = std::istream::traits_type::eof();
    std::streambuf* buffer = FIn.rdbuf();
    if (buffer == nullptr || !FIn.good()) return eof;
    try {
        const std::istream::int_type c = buffer->sbumpc();
        if (c == eof) FIn.setstate(std::ios::eofbit);
        return c;
    } catch (...) {
        FIn.setstate(std::ios::badbit);
        return eof;
    }
}

bool TPuzzleLines::Next(TInputLine& ALine) {
    std::istream::int_type c = 0;
    const auto eof = std::istream::traits_type::eof();
    if (FSkipRest) {
        FSkipRest = false;
        while ((c = Get()) != eof && c != '\n') {
        }
        if (c == eof) return false;
    }
    for (;;) {
        ++FNumber;
        ALine = TInputLine{FNumber, std::string(), false};
        std::string blanks; // blanks after the text so far: kept only if more text follows
        size_t blankCount = 0;
        bool started = false, comment = false;
        while ((c = Get()) != eof && c != '\n') {
            if (comment || (!started && IsBlank(c))) continue;
            if (!started && c == '#') {
                comment = true;
                continue;
            }
            started = true;
            if (IsBlank(c)) {
                if (ALine.Text.size() + blanks.size() < FMaxLength) blanks += static_cast<char>(c);
                ++blankCount;
                continue;
            }
            if (ALine.Text.size() + blankCount + 1 > FMaxLength) {
                ALine.TooLong = true;
                FSkipRest = true;
                return true;
            }
            ALine.Text += blanks;
            ALine.Text += static_cast<char>(c);
            blanks.clear();
            blankCount = 0;
        }
        if (started) return true;
        if (c == eof) return false;
    }
}
