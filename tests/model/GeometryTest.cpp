/*
 * Checks how SetGeometry turns a size n and a square width w into squares w wide and n / w high.
 * Squares are numbered left to right, then top to bottom. A width of 0 asks for a default width
 * per size. A refused geometry must leave the table exactly as it was, while a successful one
 * rebuilds the cells and frees the children. The tests also cover the coordinate helpers, and the
 * index errors of group setters and square lines.
 */
#include <gtest/gtest.h>

#include "model/Sudoku.h"

namespace {

// Returns the message of the exception that SetGeometry throws, or an empty string if the geometry
// is accepted.
std::string GeometryError(int n, int w) {
    TSU99Table table;
    try {
        table.SetGeometry(n, w);
    } catch (const Exception& e) {
        return e.what();
    }
    return "";
}

} // namespace

TEST(DefaultInsideTableWidth, MatchesTableForOneToSixteen) {
    // The defaults for sizes 1 to 16 in order. For example, 12 gets width 3, which makes squares 3
    // wide and 4 high. Each size from 1 to 16 whose only divisors are 1 and itself gets width 1.
    const int expected[] = {1, 1, 1, 2, 1, 2, 1, 2, 3, 2, 1, 3, 1, 2, 3, 4};
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(DefaultInsideTableWidth(n), expected[n - 1]) << n;
}

TEST(SetGeometry, BuildsSquaresOfTheDefaultWidth) {
    struct Case {
        int n, w, h, squareCols, squareRows;
    };
    for (Case c : {Case{9, 3, 3, 3, 3}, Case{6, 2, 3, 3, 2}, Case{12, 3, 4, 4, 3}, Case{16, 4, 4, 4, 4},
                   Case{4, 2, 2, 2, 2}}) {
        TSU99Table table;
        // Width 0 picks the default. For size 6 that gives squares 2 wide and 3 high, which makes
        // 3 square columns and 2 square rows.
        table.SetGeometry(c.n, 0);
        EXPECT_EQ(table.ColCount(), c.n);
        EXPECT_EQ(table.RowCount(), c.n);
        EXPECT_EQ(table.SquareCount(), c.n);
        EXPECT_EQ(table.InsideTableWidth(), c.w);
        EXPECT_EQ(table.InsideTableHeight(), c.h);
        EXPECT_EQ(table.SquareColCount(), c.squareCols);
        EXPECT_EQ(table.SquareRowCount(), c.squareRows);
    }
}

TEST(SetGeometry, WholeRowSquaresAreValid) {
    for (int n : {4, 16}) {
        TSU99Table table;
        // With w equal to n, each square is a whole row, so square (0, 2) is row 2 and its cell
        // (1, 0) is grid cell (1, 2).
        table.SetGeometry(n, n);
        EXPECT_EQ(table.InsideTableHeight(), 1);
        EXPECT_EQ(table.GetSquare(0, 2)->GetCellAt(1, 0), table.GetCell(1, 2));
    }
}

TEST(SetGeometry, RefusesBadGeometryWithItsMessage) {
    // The message shows the width after the default is filled in: 7 shows 1, and 18 shows 3.
    EXPECT_EQ(GeometryError(7, 0), "Invalid puzzle geometry (7, 1)");
    EXPECT_EQ(GeometryError(18, 0), "Invalid puzzle geometry (18, 3)");
    EXPECT_EQ(GeometryError(9, 2), "Invalid puzzle geometry (9, 2)");
    EXPECT_EQ(GeometryError(0, 3), "Invalid puzzle geometry (0, 3)");
    EXPECT_EQ(GeometryError(0, 0), "Invalid puzzle geometry (0, 1)");
    EXPECT_EQ(GeometryError(-4, 0), "Invalid puzzle geometry (-4, 1)");
    EXPECT_EQ(GeometryError(4, 8), "Invalid puzzle geometry (4, 8)");
}

TEST(SetGeometry, FailureLeavesCellsChildrenAndLogUntouched) {
    TSU99Table table;
    table.SetGeometry(6, 0);
    table.GetCell(2, 3)->SetValue(4);
    table.AddSolveState(TStepCode::HiddenSingleInSquare);
    TSU99Table::CreateChild(table);
    TSUCell* before = table.GetCell(2, 3);
    // The failed call keeps the size, the same cell object and its value, the child and the log
    // entry. The geometry is refused before anything is torn down.
    EXPECT_THROW(table.SetGeometry(7, 0), Exception);
    EXPECT_EQ(table.ColCount(), 6);
    EXPECT_EQ(table.GetCell(2, 3), before);
    EXPECT_EQ(before->GetValue(), 4);
    EXPECT_EQ(table.ChildCount(), 1);
    EXPECT_EQ(table.SolveStateCount(), 1);
}

TEST(SetGeometry, RebuildFreesChildrenKeepsLogAndStartsEmpty) {
    TSU99Table table;
    table.GetCell(0, 0)->SetValue(1);
    table.AddSolveState(TStepCode::EliminateInRow);
    TSU99Table::CreateChild(table);
    // Even with the same 9 x 3 geometry, a rebuild empties all 81 cells and frees the child, but
    // the solve log stays.
    table.SetGeometry(9, 3);
    EXPECT_EQ(table.ChildCount(), 0);
    EXPECT_EQ(table.SolveStateCount(), 1);
    EXPECT_EQ(table.EmptyCellCount(), 81);
}

TEST(SetGeometry, LinksEveryCellToItsSquareRowAndColumn) {
    for (auto [n, w] :
         {std::pair{9, 3}, std::pair{6, 2}, std::pair{6, 3}, std::pair{12, 4}, std::pair{16, 4}}) {
        TSU99Table table;
        table.SetGeometry(n, w);
        const int h = n / w;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y) {
                TSUCell* cell = table.GetCell(x, y);
                // Square index is (x / w) + (y / h) * (n / w), and the position inside the square
                // is (x % w) + (y % h) * w. For 9 x 3, cell (4, 7) gives square 1 + 2 * 3 = 7 and
                // position 1 + 1 * 3 = 4.
                TSU33Table* square = table.FSquares[(x / w) + (y / h) * (n / w)];
                ASSERT_EQ(table.FRows[y]->FCells[x], cell);
                ASSERT_EQ(square->FCells[(x % w) + (y % h) * w], cell);
                ASSERT_EQ(cell->FCol, x);
                ASSERT_EQ(cell->FRow, y);
                ASSERT_EQ(cell->FValueCount, n);
                ASSERT_EQ(cell->EntityCount(), 3);
                // Each cell's groups come in the order square, row, column.
                ASSERT_EQ(cell->GetEntity(0), square);
                ASSERT_EQ(cell->GetEntity(1), table.FRows[y]);
                ASSERT_EQ(cell->GetEntity(2), table.FCols[x]);
            }
    }
}

TEST(Geometry, CellFourSevenOfNineByNine) {
    TSU99Table table;
    int sc, sr, cs, rs;
    // Cell (4, 7) lies in square column 1 and square row 2, at column 1 and row 1 inside that
    // square.
    table.CellToSquare(4, 7, sc, sr, cs, rs);
    EXPECT_EQ(sc, 1);
    EXPECT_EQ(sr, 2);
    EXPECT_EQ(cs, 1);
    EXPECT_EQ(rs, 1);
    EXPECT_EQ(table.FSquares[7]->FCells[4], table.GetCell(4, 7));
    EXPECT_EQ(table.GetSquare(1, 2), table.FSquares[7]);
    EXPECT_EQ(table.FRows[7]->FCells[4], table.GetCell(4, 7));
    EXPECT_EQ(table.FCols[4]->FCells[7], table.GetCell(4, 7));
}

TEST(Geometry, SymmetricPoints) {
    TSU99Table table;
    // For (2, 5) in a 9 x 9 grid, the five kinds give the following points. Kind 1 gives (8-2, 5).
    // Kind 2 gives (2, 8-5). Kind 3 swaps the coordinates. Kind 4 gives (8-5, 8-2). Kind 5 gives
    // (8-2, 8-5).
    const TPoint expected[] = {{6, 5}, {2, 3}, {5, 2}, {3, 6}, {6, 3}};
    for (int k = 1; k <= 5; ++k) {
        TPoint p{-1, -1};
        table.GetSymmetricPoint(2, 5, static_cast<uint8_t>(k), p);
        EXPECT_EQ(p, expected[k - 1]) << k;
    }
    // Kinds 0 and 6 leave the point as it was passed in.
    for (uint8_t k : {uint8_t(0), uint8_t(6)}) {
        TPoint p{-7, -8};
        table.GetSymmetricPoint(2, 5, k, p);
        EXPECT_EQ(p, (TPoint{-7, -8}));
    }
}

TEST(Geometry, FindCellLeavesPositionForForeignCell) {
    TSU99Table table, other;
    TPoint p{-1, -1};
    table.FindCell(table.GetCell(5, 2), p);
    EXPECT_EQ(p, (TPoint{5, 2}));
    TPoint q{-1, -1};
    // A cell from another table is not found, and the point is left unchanged.
    table.FindCell(other.GetCell(5, 2), q);
    EXPECT_EQ(q, (TPoint{-1, -1}));
}

TEST(Groups, SetCellAndLineErrors) {
    TSU99Table table;
    TSU9Row row(3, 3, false);
    EXPECT_THROW(
        {
            try {
                // Cells of a built table's square cannot be replaced.
                table.FSquares[0]->SetCell(0, table.GetCell(0, 0));
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), "Cells have been create, cannot set a cell instance");
                throw;
            }
        },
        Exception);
    // This standalone row accepts indexes 0 to 2 only, and the message reports the bad index.
    for (int bad : {-1, 3}) {
        try {
            row.SetCell(bad, table.GetCell(0, 0));
            ADD_FAILURE();
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), "Invalid cell index (" + std::to_string(bad) + ")");
        }
    }
    row.SetCell(2, table.GetCell(0, 0));
    EXPECT_EQ(row.GetCell(2), table.GetCell(0, 0));
    try {
        // A square line refuses SetCell outright, whatever its arguments.
        table.FSquares[0]->GetTableRow(0).SetCell(0, nullptr);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Cells cannot be set in TSU33TableLine");
    }
}

TEST(Groups, SquareLineIndexErrors) {
    TSU99Table table;
    table.SetGeometry(6, 2); // squares 2 wide, 3 high
    TSU33Table* square = table.FSquares[0];
    EXPECT_EQ(square->Width(), 2);
    EXPECT_EQ(square->Height(), 3);
    // In squares 2 wide and 3 high, column 1 and row 2 are the last valid indexes.
    EXPECT_NO_THROW(square->GetTableCol(1));
    EXPECT_NO_THROW(square->GetTableRow(2));
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const Exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(message([&] { square->GetTableCol(2); }), "Invalid column index (2)");
    EXPECT_EQ(message([&] { square->GetTableRow(3); }), "Invalid row index (3)");
    EXPECT_EQ(message([&] { square->GetTableRow(-1); }), "Invalid row index (-1)");
}

TEST(Groups, SquareLinesIterateInsideTheirSquare) {
    TSU99Table table;
    TSU33Table* square = table.GetSquare(1, 2); // columns 3..5, rows 6..8
    TSU33TableRow& row = square->GetTableRow(1);
    TSU33TableCol& col = square->GetTableCol(2);
    ASSERT_EQ(row.GetCellCount(), 3);
    ASSERT_EQ(col.GetCellCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Row 1 of square (1, 2) is grid row 7, and its column 2 is grid column 5.
        EXPECT_EQ(row.GetCell(i), table.GetCell(3 + i, 7));
        EXPECT_EQ(col.GetCell(i), table.GetCell(5, 6 + i));
    }
}
