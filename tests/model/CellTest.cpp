/*
 * Checks the bit-mask helpers and the cell, group and table rules that the solver builds on. A
 * cell keeps its candidates as a 16-bit mask, with bit v-1 standing for value v. The tests read
 * that stored word through FPossible and compare it with what the getters report, which are
 * limited to the cell's value count. Cells are tested both alone and inside a default TSU99Table,
 * which is 9 x 9 (81 cells). Group checks are tested through the exact text of their error
 * messages.
 */
#include <gtest/gtest.h>

#include "model/Sudoku.h"

namespace {

// Runs the call and returns the message of an exception of type E, or "<no error>" if nothing is
// thrown. An exception of any other type escapes and fails the test. E comes first so a caller can
// narrow it while F is still deduced.
template <class E = Exception, class F> std::string ErrorOf(F&& call) {
    try {
        call();
    } catch (const E& e) {
        return e.what();
    }
    return "<no error>";
}

} // namespace

TEST(Bits, Conversions) {
    // Value v maps to bit v-1, so 9 gives 0x0100 and 16 gives 0x8000. Zero and negative values
    // give the empty mask.
    EXPECT_EQ(ValueToBin(-1), 0);
    EXPECT_EQ(ValueToBin(0), 0);
    EXPECT_EQ(ValueToBin(1), 1);
    EXPECT_EQ(ValueToBin(9), 0x0100);
    EXPECT_EQ(ValueToBin(16), 0x8000);
    EXPECT_EQ(BitCount(0x0111), 3);
    // Every mask, against the bits counted one by one.
    for (unsigned mask = 0; mask <= 0xFFFF; ++mask) {
        int bits = 0;
        for (unsigned rest = mask; rest != 0; rest >>= 1)
            bits += static_cast<int>(rest & 1);
        ASSERT_EQ(BitCount(static_cast<uint16_t>(mask)), bits) << mask;
        // SolvedBit gives back the mask itself when exactly one bit is set, and 0 for no bits or
        // several.
        ASSERT_EQ(SolvedBit(static_cast<uint16_t>(mask)), bits == 1 ? mask : 0) << mask;
    }
    // The bits of 0x8101 are 0, 8 and 15, which are the values 1, 9 and 16.
    EXPECT_EQ(BinToValues(0x8101), (std::vector<int>{1, 9, 16}));
    EXPECT_EQ(BinToText(0), "");
    EXPECT_EQ(BinToText(0x0111), "1, 5, 9");
}

TEST(Cell, NewCellHoldsAllItsValues) {
    TSUCell cell(9);
    // A new cell stores all sixteen bits, while GetPossible trims them to the nine values of this
    // cell. The bin value is 0 because more than one candidate is left.
    EXPECT_EQ(cell.FPossible, 0xFFFF);
    EXPECT_EQ(cell.GetPossible(), 0x01FF);
    EXPECT_EQ(cell.GetBinValue(), 0);
    EXPECT_EQ(cell.GetValue(), 0);
    EXPECT_EQ(cell.GetPossibleValues(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(TSUCell(16).GetPossible(), 0xFFFF);
    // The limit is 16 because the candidates must fit in a 16-bit word.
    EXPECT_EQ(ErrorOf([] { TSUCell c(17); }), "Value count cannot exceed 16");
}

TEST(Cell, SetValueAndItsRange) {
    TSUCell cell(9);
    cell.SetValue(5);
    EXPECT_EQ(cell.FPossible, 0x0010);
    EXPECT_EQ(cell.GetValue(), 5);
    EXPECT_EQ(cell.GetBinValue(), 0x0010);
    // Value 0 empties the cell again, back to the full stored word.
    cell.SetValue(0);
    EXPECT_EQ(cell.FPossible, 0xFFFF);
    cell.SetValue(5);
    // A refused value leaves the earlier value 5 in place, as the last check shows.
    EXPECT_EQ(ErrorOf([&] { cell.SetValue(10); }), "Cell value out of range (10)");
    EXPECT_EQ(ErrorOf([&] { cell.SetValue(-1); }), "Cell value out of range (-1)");
    EXPECT_EQ(cell.GetValue(), 5);
}

TEST(Cell, SetBinValue) {
    TSUCell cell(9);
    cell.SetValue(2);
    // 0x0011 has two bits, so it is not a single value, and the cell keeps 0x0002.
    EXPECT_EQ(ErrorOf([&] { cell.SetBinValue(0x0011); }), "Invalid binary value");
    EXPECT_EQ(cell.FPossible, 0x0002);
    cell.SetBinValue(0);
    EXPECT_EQ(cell.FPossible, 0xFFFF);
}

TEST(Cell, EmptyMaskStaysStoredAndRaisesOnce) {
    TSUCell cell(9);
    // The empty mask is stored even though the call throws. Setting it again, when nothing
    // changes, does not throw.
    EXPECT_EQ(ErrorOf<EPossibleBinMaskError>([&] { cell.SetPossible(0); }),
              "An entity cannot have no possible value");
    EXPECT_EQ(cell.FPossible, 0);
    EXPECT_NO_THROW(cell.SetPossible(0));
    EXPECT_EQ(cell.GetBinValue(), 0);
}

TEST(Cell, RemovePossibleComparesWithTheStoredWord) {
    // The new mask is built from the trimmed candidates but compared with the stored 0xFFFF. So
    // the first removal counts as a change even though value 10 was never open. The second call
    // finds 0x01FF unchanged, which also shows that the changed list is cleared on each call.
    TSUCell cell(9);
    TPointArray changed;
    cell.RemovePossible(0x0200, changed); // value 10 is not a value of this cell
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(cell.FPossible, 0x01FF);
    cell.RemovePossible(0x0200, changed);
    EXPECT_TRUE(changed.empty());
    cell.RemovePossible(0x0003, changed);
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(cell.GetPossible(), 0x01FC);
}

TEST(Cell, TextOfValues) {
    TSU99Table nine, sixteen;
    sixteen.SetGeometry(16, 4);
    EXPECT_EQ(nine.GetCell(0, 0)->GetText(), ".");
    nine.GetCell(0, 0)->SetValue(7);
    sixteen.GetCell(0, 0)->SetValue(7);
    EXPECT_EQ(nine.GetCell(0, 0)->GetText(), "7");
    // The same value 7 is written differently in a 16-value grid than in a 9-value grid.
    EXPECT_EQ(sixteen.GetCell(0, 0)->GetText(), "G");
    sixteen.GetCell(0, 0)->SetValue(16);
    EXPECT_EQ(sixteen.GetCell(0, 0)->GetText(), "P");
}

TEST(Cell, SetTextAcceptsDigitsLettersAndEmpties) {
    struct Case {
        const char* text;
        int valueCount;
        int value;
    };
    for (Case c : {Case{"5", 9, 5}, Case{"C", 9, 3}, Case{"c", 9, 3}, Case{"9", 16, 9}, Case{"P", 16, 16},
                   Case{"j", 16, 10}, Case{"0", 9, 0}, Case{".", 9, 0}}) {
        TSUCell cell(c.valueCount);
        // Each cell first holds 1, so a case that empties the cell shows up as value 0.
        cell.SetValue(1);
        cell.SetText(c.text);
        EXPECT_EQ(cell.GetValue(), c.value) << c.text;
    }
    TSUCell cell(9);
    cell.SetText(".");
    EXPECT_EQ(cell.FPossible, 0xFFFF);
}

TEST(Cell, SetTextRefusals) {
    TSUCell cell(9);
    cell.SetValue(4);
    EXPECT_EQ(ErrorOf([&] { cell.SetText(""); }), "Invalid cell value (\"\")");
    EXPECT_EQ(ErrorOf([&] { cell.SetText("12"); }), "Invalid cell value (\"12\")");
    EXPECT_EQ(ErrorOf([&] { cell.SetText("#"); }), "Invalid cell value (\"#\")");
    EXPECT_EQ(ErrorOf([&] { cell.SetText("\xE9"); }), "Invalid cell value (\"\xE9\")");
    // A letter that is read but lies above the cell's count reports the value it was read as (J is
    // 10, z is 26). After every refusal the cell keeps 4.
    EXPECT_EQ(ErrorOf([&] { cell.SetText("J"); }), "Cell value out of range (10)");
    EXPECT_EQ(ErrorOf([&] { cell.SetText("z"); }), "Cell value out of range (26)");
    EXPECT_EQ(cell.GetValue(), 4);
}

TEST(Check, RepeatedValueMessagesPerGroupKind) {
    TSU99Table table;
    table.GetCell(0, 0)->SetValue(3);
    // The message names the repeated value and then a list. Here the list holds 3 together with 10
    // to 16, values a nine-value group never allows.
    table.GetCell(1, 0)->SetValue(3); // same row and same square
    EXPECT_EQ(ErrorOf<TInvalidRowException>([&] { table.FRows[0]->Check(); }),
              "Invalid row (3 in 3, 10, 11, 12, 13, 14, 15, 16)");
    EXPECT_EQ(ErrorOf<TInvalid33TableException>([&] { table.FSquares[0]->Check(); }),
              "Invalid square (3 in 3, 10, 11, 12, 13, 14, 15, 16)");
    EXPECT_NO_THROW(table.FCols[0]->Check());
    EXPECT_FALSE(table.IsValid());

    TSU99Table columns;
    columns.GetCell(4, 1)->SetValue(5);
    columns.GetCell(4, 8)->SetValue(5);
    EXPECT_EQ(ErrorOf<TInvalidColException>([&] { columns.FCols[4]->Check(); }),
              "Invalid column (5 in 5, 10, 11, 12, 13, 14, 15, 16)");
}

TEST(Check, SecondListHoldsValuesNoCellAllows) {
    TSU99Table table;
    table.GetCell(0, 0)->SetValue(5);
    table.GetCell(5, 0)->SetValue(5);
    TPointArray changed;
    for (int x = 1; x < 9; ++x)
        if (x != 5) table.GetCell(x, 0)->RemovePossible(0x0001, changed); // nobody allows 1 now
    EXPECT_EQ(ErrorOf([&] { table.FRows[0]->Check(); }),
              "Invalid row (5 in 1, 5, 10, 11, 12, 13, 14, 15, 16)");
}

TEST(Check, CellCollectsEveryFailingGroup) {
    TSU99Table table;
    table.GetCell(0, 0)->SetValue(3);
    table.GetCell(1, 0)->SetValue(3);
    // The cell joins the messages of each failing group with CRLF, square first and then row.
    // Column 0 passes and adds nothing.
    EXPECT_EQ(ErrorOf<TInvalidCellException>([&] { table.GetCell(0, 0)->Check(); }),
              "Invalid square (3 in 3, 10, 11, 12, 13, 14, 15, 16)\r\n"
              "Invalid row (3 in 3, 10, 11, 12, 13, 14, 15, 16)\r\n");
    // Cell (8, 8) shares no group with the two 3s.
    EXPECT_NO_THROW(table.GetCell(8, 8)->Check());
}

TEST(Validity, EmptyCellIsValidAndCountsAsEmpty) {
    TSU99Table table;
    EXPECT_THROW(table.GetCell(2, 2)->SetPossible(0), EPossibleBinMaskError);
    table.GetCell(0, 0)->SetValue(1);
    EXPECT_TRUE(table.IsValid());
    // The cell whose mask was set to empty still counts as valid and as empty: 81 cells minus the
    // one solved cell gives 80.
    EXPECT_EQ(table.EmptyCellCount(), 80);
}

TEST(Validity, ResetCandidatesKeepsSolvedCells) {
    TSU99Table table;
    table.GetCell(0, 0)->SetValue(1);
    // ResetCandidates gives unsolved cells the full stored word again and leaves solved cells as
    // they are.
    table.GetCell(3, 3)->SetPossible(0x0003);
    table.ResetCandidates();
    EXPECT_EQ(table.GetCell(0, 0)->GetValue(), 1);
    EXPECT_EQ(table.GetCell(3, 3)->FPossible, 0xFFFF);
}

TEST(ExclusivePossible, CellPicksFirstGroupWithOneValue) {
    TSU99Table table;
    TSUCell* cell = table.GetCell(0, 0);
    // Value 5 is left only to (0, 0) inside its square.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (x || y) table.GetCell(x, y)->SetPossible(0x01EF);
    EXPECT_EQ(cell->GetExclusivePossible(), 0x0010);
    cell->SetValue(2);
    EXPECT_EQ(cell->GetExclusivePossible(), 0x0002);
    TSU99Table fresh;
    // In a fresh grid every value is open to every cell, so no group gives a single value and the
    // result is 0.
    EXPECT_EQ(fresh.GetCell(4, 4)->GetExclusivePossible(), 0); // last group's result
}

TEST(ExclusivePossible, SquareLinesIgnoreSolvedCells) {
    TSU99Table table;
    TSU33Table* square = table.FSquares[0];
    // Value 7 only in the top row line of square 0; row 1 has a solved 7.
    for (int x = 0; x < 3; ++x) {
        // 0x013F lacks 0x0040 and 0x0080, so values 7 and 8 stay open only in the top row of
        // square 0.
        table.GetCell(x, 1)->SetPossible(0x013F);
        table.GetCell(x, 2)->SetPossible(0x013F);
    }
    table.GetCell(0, 1)->SetValue(7);
    // The solved 7 at (0, 1) is left out of the line's mask.
    EXPECT_EQ(square->GetTableRow(1).GetPossible(), 0x013F);
    EXPECT_EQ(square->GetTableRow(0).GetExclusivePossible(), 0x0040 | 0x0080);
    // Column 0 of the square holds (0, 0), which still allows everything. The other two columns
    // also allow 7 and 8, so nothing is exclusive.
    EXPECT_EQ(square->GetTableCol(0).GetExclusivePossible(), 0);
}

TEST(GroupAssign, CopiesValueCountsAndMasks) {
    TSU99Table table;
    table.GetCell(0, 0)->SetValue(4);
    TSUCells scratch(2, 16, true);
    // Assign copies the cells of row 0 and points each copy back to the scratch group.
    // Assign(nullptr) leaves the group with no cells.
    scratch.Assign(table.FRows[0]);
    ASSERT_EQ(scratch.GetCellCount(), 9);
    EXPECT_EQ(scratch.GetCell(0)->FValueCount, 9);
    EXPECT_EQ(scratch.GetCell(0)->GetValue(), 4);
    EXPECT_EQ(scratch.GetCell(0)->GetEntity(0), &scratch);
    scratch.Assign(nullptr);
    EXPECT_EQ(scratch.GetCellCount(), 0);
}
