/*
 * Tests TPuzzleLines, which reads a stream up to a character limit and hands over each line that
 * carries text as a TInputLine. A TInputLine holds the 1-based line number, the trimmed text and a
 * TooLong flag. Blank lines and lines whose first non-blank character is '#' are skipped, and the
 * part of a line beyond the limit is passed over, so the next Next starts on the following line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/PuzzleLines.h"

namespace {

// An endless line of '1', counting what it hands out.
struct TEndlessLine : std::streambuf {
    // Every refill returns a full buffer of '1' and never signals end of file. The read can
    // therefore only end at the line limit.
    int_type underflow() override {
        Served += sizeof Buffer;
        std::fill(std::begin(Buffer), std::end(Buffer), '1');
        setg(Buffer, Buffer, Buffer + sizeof Buffer);
        return '1';
    }
    char Buffer[64];
    size_t Served = 0;
};

} // namespace

TEST(PuzzleLines, SkipsBlanksAndCommentsAndTrims) {
    std::istringstream in(" \t\r\n# note\n  ab c \r\n\n#\nlast");
    TPuzzleLines lines(in, 8);
    TInputLine line;
    ASSERT_TRUE(lines.Next(line));
    EXPECT_EQ(line.Number, 3);
    EXPECT_EQ(line.Text, "ab c");
    ASSERT_TRUE(lines.Next(line));
    EXPECT_EQ(line.Number, 6);
    EXPECT_EQ(line.Text, "last");
    EXPECT_FALSE(lines.Next(line));
    EXPECT_FALSE(lines.ReadFailed());
}

TEST(PuzzleLines, ALineTooLongIsHandedOverBeforeItsEnd) {
    TEndlessLine endless;
    std::istream in(&endless);
    TPuzzleLines lines(in, 1024);
    TInputLine line;
    ASSERT_TRUE(lines.Next(line));
    EXPECT_TRUE(line.TooLong);
    EXPECT_EQ(line.Text.size(), 1024u);
    // At most one buffer may be served beyond the limit, which shows the reader stops once it has
    // 1024 characters.
    EXPECT_LE(endless.Served, 1024u + sizeof endless.Buffer) << "read no further than needed";
}

TEST(PuzzleLines, TheLimitCountsTheTextNotTheBlanksAroundIt) {
    struct TCase {
        std::string Input;
        bool TooLong;
    };
    // With a limit of 4, the span from the first to the last non-blank character counts. "12  34"
    // spans 6 and "1234     x" spans 10, so both are too long, while blanks after "1234" add
    // nothing.
    const TCase cases[] = {
        {"1234", false},  {"  1234  \r", false}, {"12345", true},
        {"12  34", true}, {"1234     x", true},  {"1234       ", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Input);
        std::istringstream in(c.Input + "\nnext\n");
        TPuzzleLines lines(in, 4);
        TInputLine line;
        ASSERT_TRUE(lines.Next(line));
        EXPECT_EQ(line.TooLong, c.TooLong);
        // The second line must still be numbered 2, so the rest of a long first line is skipped
        // without being counted as a line.
        ASSERT_TRUE(lines.Next(line)) << "the rest of a long line is passed over";
        EXPECT_EQ(line.Text, "next");
        EXPECT_EQ(line.Number, 2);
    }
}
