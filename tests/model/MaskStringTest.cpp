/*
 * Tests GetMaskString and SetMaskString. The text holds four uppercase hex digits per cell, column
 * by column. The tests cover field order for several sizes, a round trip, a reader that accepts
 * lowercase and ignores trailing text, and bad texts. A bad text raises, reports the failing cell
 * through TMaskStringFault and leaves the grid as it was.
 */
#include <gtest/gtest.h>

#include "model/Sudoku.h"

TEST(MaskString, FieldsAndOrder) {
    TSU99Table table;
    table.GetCell(0, 1)->SetValue(5);
    table.GetCell(1, 0)->SetPossible(0x0101);
    const std::string text = table.GetMaskString();
    // 81 cells at four characters each make 324.
    ASSERT_EQ(text.size(), 324u);
    EXPECT_EQ(text.substr(0, 4), "01FF");
    EXPECT_EQ(text.substr(4, 4), "0010");
    // Offset 36 is field 9. Each column has nine fields, so this is cell (1,0).
    EXPECT_EQ(text.substr(36, 4), "0101");

    TSU99Table big;
    big.SetGeometry(16, 4);
    EXPECT_EQ(big.GetMaskString(), [] {
        std::string s;
        for (int i = 0; i < 256; ++i)
            s += "FFFF";
        return s;
    }());

    TSU99Table small;
    small.SetGeometry(4, 2);
    std::string expected;
    for (int i = 0; i < 16; ++i)
        expected += "000F";
    EXPECT_EQ(small.GetMaskString(), expected);
}

TEST(MaskString, RoundTripRestoresCandidates) {
    TSU99Table table;
    table.SetGeometry(12, 4);
    table.GetCell(3, 5)->SetValue(12);
    table.GetCell(11, 0)->SetPossible(0x0A05);
    const std::string text = table.GetMaskString();
    TSU99Table copy;
    copy.SetGeometry(12, 4);
    SetMaskString(copy, text);
    EXPECT_EQ(copy.GetMaskString(), text);
    // FPossible keeps the raw word 0x0FFF, all twelve candidate bits.
    EXPECT_EQ(copy.GetCell(0, 0)->FPossible, 0x0FFF); // the masked word comes back
}

TEST(MaskString, ReaderAcceptsLowerCaseFullWordsAndTrailingText) {
    TSU99Table table;
    std::string text;
    for (int i = 0; i < 81; ++i)
        text += i == 1 ? "0010" : i == 2 ? "ffff" : "01ff";
    SetMaskString(table, text + "trailing junk");
    EXPECT_EQ(table.GetCell(0, 1)->GetValue(), 5);
    // "ffff" is read as a full word, and GetPossible keeps only the nine candidate bits.
    EXPECT_EQ(table.GetCell(0, 2)->GetPossible(), 0x01FF);
    EXPECT_EQ(table.EmptyCellCount(), 80);
}

TEST(MaskString, BadTextsRaiseAndLeaveTheGridUntouched) {
    std::string good;
    for (int i = 0; i < 81; ++i)
        good += "0001";
    struct Case {
        std::string text;
        int x, y;
        bool emptyMask;
    };
    std::string nonHex = good;
    nonHex.replace(40, 4, "01G1"); // field 10: cell (1, 1)
    std::string zero = good;
    zero.replace(320, 4, "0000"); // the last field: cell (8, 8)
    const Case cases[] = {
        {"", 0, 0, false},  {good.substr(0, 322), 8, 8, false},    {nonHex, 1, 1, false},
        {zero, 8, 8, true}, {std::string(324, '\0'), 0, 0, false}, {"-001" + good.substr(4), 0, 0, false},
    };
    for (const Case& c : cases) {
        TSU99Table table;
        table.GetCell(4, 4)->SetValue(9);
        const std::string before = table.GetMaskString();
        // Starting at -1 shows that the reader itself wrote the fault position.
        TMaskStringFault fault{-1, -1};
        try {
            SetMaskString(table, c.text, &fault);
            ADD_FAILURE() << "no error";
        } catch (const EPossibleBinMaskError& e) {
            EXPECT_TRUE(c.emptyMask);
            EXPECT_STREQ(e.what(), "An entity cannot have no possible value");
        } catch (const Exception& e) {
            EXPECT_FALSE(c.emptyMask) << e.what();
        }
        EXPECT_EQ(fault.X, c.x);
        EXPECT_EQ(fault.Y, c.y);
        // Comparing the mask strings confirms that the given 9 at (4,4) and every other cell are
        // untouched.
        EXPECT_EQ(table.GetMaskString(), before);
    }
}
