/*
 * Tests ReadPuzzleLine, which takes the grid size, the square width and the format from the line
 * length unless a format or width is asked for. Both forms are checked on the same lines: one
 * fills a given table, the other builds a new one. The tests also cover how mask fields are stored
 * and the error messages, with their 1-based column and row. On failure, the shape reports the
 * size only if it was known before the error.
 */
#include <gtest/gtest.h>

#include "model/PuzzleText.h"
#include "model/Sudoku.h"

namespace {

std::string Repeat(const std::string& AText, int ATimes) {
    std::string text;
    for (int i = 0; i < ATimes; ++i)
        text += AText;
    return text;
}

} // namespace

TEST(PuzzleReader, SizeAndFormFromTheLength) {
    struct TCase {
        std::string Line;
        TPuzzleFormat Format;
        int Width;
        int Size, ExpectedWidth;
        std::string Chars; // GridToChars of the result
    };
    const std::string empty8 = Repeat(".", 64);
    // Worked cases: 16 characters make 4 x 4 and 36 make 6 x 6 with width 2 unless 3 is asked for.
    // A '0' reads as an empty cell. 324 characters fit no character grid, so Auto reads them as a
    // 9 x 9 mask string.
    const TCase cases[] = {
        {"1.3.0..2....4..1", TPuzzleFormat::Auto, 0, 4, 2, "1.3....2....4..1"},
        {Repeat(".", 36), TPuzzleFormat::Auto, 0, 6, 2, Repeat(".", 36)},
        {Repeat(".", 36), TPuzzleFormat::Chars, 3, 6, 3, Repeat(".", 36)},
        {std::string("a") + Repeat(".", 255), TPuzzleFormat::Auto, 0, 16, 4,
         std::string("A") + Repeat(".", 255)},
        {std::string("9") + Repeat(".", 255), TPuzzleFormat::Auto, 0, 16, 4,
         std::string("I") + Repeat(".", 255)},
        // 64 characters: an 8 x 8 puzzle, or a 4 x 4 mask string when asked.
        {std::string("0008") + Repeat("000F", 15), TPuzzleFormat::Auto, 0, 8, 2,
         std::string("...8") + Repeat("...6", 15)},
        {std::string("0008") + Repeat("000F", 15), TPuzzleFormat::Mask, 0, 4, 2,
         std::string("4") + Repeat(".", 15)},
        {std::string("0001") + Repeat("01ff", 80), TPuzzleFormat::Auto, 0, 9, 3,
         std::string("1") + Repeat(".", 80)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        TSU99Table table;
        TPuzzleShape shape;
        ReadPuzzleLine(c.Line, c.Format, c.Width, table, shape);
        EXPECT_EQ(shape.Size, c.Size);
        EXPECT_EQ(shape.Width, c.ExpectedWidth);
        EXPECT_EQ(table.ColCount(), c.Size);
        EXPECT_EQ(table.InsideTableWidth(), c.ExpectedWidth);
        EXPECT_EQ(GridToChars(table), c.Chars);
        // The form that builds the table reads the same grid.
        TPuzzleShape builtShape;
        // This form returns a newly built table rather than filling one.
        const std::unique_ptr<TSU99Table> built = ReadPuzzleLine(c.Line, c.Format, c.Width, builtShape);
        EXPECT_EQ(builtShape.Size, c.Size);
        EXPECT_EQ(builtShape.Width, c.ExpectedWidth);
        EXPECT_EQ(built->ColCount(), c.Size);
        EXPECT_EQ(built->InsideTableWidth(), c.ExpectedWidth);
        EXPECT_EQ(GridToChars(*built), c.Chars);
    }
}

TEST(PuzzleReader, MaskFieldsAreStoredAsGiven) {
    // Cell (0,1) is the second field: masks run column by column.
    TSU99Table table;
    TPuzzleShape shape;
    // Sixteen four-digit fields make a 64-character line, which Mask reads as a 4 x 4 grid.
    ReadPuzzleLine(std::string("00010006") + Repeat("FFFF", 14), TPuzzleFormat::Mask, 0, table, shape);
    EXPECT_EQ(table.GetCell(0, 0)->GetPossible(), 0x1);
    EXPECT_EQ(table.GetCell(0, 1)->GetPossible(), 0x6);
    EXPECT_EQ(table.GetCell(0, 2)->FPossible, 0xFFFF);
    // Field 4 is cell (1,0). Its "FFFF" is stored whole, as (0,2) shows through FPossible, and
    // GetPossible reduces it to the four candidates 0xF.
    EXPECT_EQ(table.GetCell(1, 0)->GetPossible(), 0xF);
}

TEST(PuzzleReader, SaysWhatIsWrongAndWhere) {
    struct TCase {
        std::string Line;
        TPuzzleFormat Format;
        int Width;
        std::string Message;
        int Size; // known before the failure, or 0
    };
    const TCase cases[] = {
        {"12345", TPuzzleFormat::Auto, 0, "Line length 5 fits no puzzle size", 0},
        {"", TPuzzleFormat::Auto, 0, "Line length 0 fits no puzzle size", 0},
        {Repeat("0", 324), TPuzzleFormat::Chars, 0, "Line length 324 fits no puzzle size as characters", 0},
        {Repeat(".", 81), TPuzzleFormat::Mask, 0, "Line length 81 fits no puzzle size as a mask string", 0},
        {std::string("..#") + Repeat(".", 78), TPuzzleFormat::Auto, 0,
         "Invalid cell value (\"#\") at column 3, row 1", 9},
        {Repeat(".", 10) + std::string("J") + Repeat(".", 70), TPuzzleFormat::Auto, 0,
         "Cell value out of range (10) at column 2, row 2", 9},
        {Repeat(".", 81), TPuzzleFormat::Auto, 4, "Invalid puzzle geometry (9, 4)", 9},
        {std::string("000F00G0") + Repeat("000F", 14), TPuzzleFormat::Mask, 0,
         "'00G0' is not a valid hexadecimal value at column 1, row 2", 4},
        {Repeat("01FF", 80) + "0000", TPuzzleFormat::Auto, 0,
         "An entity cannot have no possible value at column 9, row 9", 9},
        {std::string("0200") + Repeat("01FF", 80), TPuzzleFormat::Auto, 0,
         "Mask field '0200' allows no value from 1 to 9 at column 1, row 1", 9},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        TSU99Table table;
        TPuzzleShape shape;
        try {
            ReadPuzzleLine(c.Line, c.Format, c.Width, table, shape);
            ADD_FAILURE() << "read without complaint";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
        // Size is 0 when the length fit no size, and otherwise the size read before the bad cell
        // or geometry.
        EXPECT_EQ(shape.Size, c.Size);
        TPuzzleShape builtShape;
        try {
            (void)ReadPuzzleLine(c.Line, c.Format, c.Width, builtShape);
            ADD_FAILURE() << "built without complaint";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
        EXPECT_EQ(builtShape.Size, c.Size);
    }
}
