// Children of a finished search are kept for the next one (TablePool.h). A
// kept child must be indistinguishable from a new one: same masks, log and
// parent once copied, and the same bytes for the memory budget.
#include <gtest/gtest.h>

#include <thread>

#include "model/PuzzleText.h"
#include "model/Sudoku.h"
#include "model/TablePool.h"

namespace {

// Scratch space of some size, as the solver hangs on a table.
struct TSomeScratch : TTableScratch {
    size_t Bytes() const override { return 4096; }
};

// What a child of AParent looks like right after CreateChild.
struct TChildView {
    size_t Bytes;
    std::string Masks;
    int States;
    int Children;
    bool ParentIsRight;
};

TChildView ViewNewChild(TSU99Table& AParent) {
    TSU99Table& child = TSU99Table::CreateChild(AParent);
    return {child.Bytes(), child.GetMaskString(), child.SolveStateCount(), child.ChildCount(),
            child.Parent() == &AParent};
}

// Leaves behind in ATable's subtree what a search leaves: log entries,
// grandchildren, scratch, step points.
void Use(TSU99Table& ATable) {
    ATable.GetCell(4, 4)->SetValue(5);
    ATable.AddSolveState(TStepCode::BranchStart);
    ATable.FCurrentState.Points.assign(50, TPoint{1, 1});
    ATable.FScratch = std::make_unique<TSomeScratch>();
    TSU99Table& grandchild = TSU99Table::CreateChild(ATable);
    grandchild.AddSolveState(TStepCode::Contradiction);
}

} // namespace

TEST(TablePool, AKeptChildIsCopiedAndCountedAsANewOne) {
    for (const auto& [size, width] : {std::pair{9, 3}, std::pair{6, 2}, std::pair{16, 4}}) {
        SCOPED_TRACE(size);
        while (TakeKeptTable(size, width)) {} // the first child is then a new table
        TSU99Table parent;
        parent.SetGeometry(size, width);
        parent.GetCell(0, 1)->SetValue(2);
        parent.AddSolveState(TStepCode::SolveStart);
        const TChildView fresh = ViewNewChild(parent);
        Use(*parent.GetChild(0));
        parent.ClearChildren(); // the child and its own child are kept now

        parent.GetCell(1, 0)->SetValue(3);
        parent.AddSolveState(TStepCode::EliminateInRow);
        const TChildView kept = ViewNewChild(parent);
        EXPECT_EQ(kept.Bytes, fresh.Bytes);
        EXPECT_EQ(kept.Masks, parent.GetMaskString());
        EXPECT_EQ(kept.States, 2);
        EXPECT_EQ(kept.Children, 0);
        EXPECT_TRUE(kept.ParentIsRight);
        // The kept grandchild serves the next child in turn.
        EXPECT_EQ(ViewNewChild(parent).Bytes, fresh.Bytes);
        EXPECT_EQ(TakeKeptTable(size, width), nullptr);
    }
}

// A batch reads each line into the table of the line before (KeepTable):
// whatever that table's search left, the line must read as into a new table.
TEST(TablePool, ALineReadIntoAKeptTableReadsAsIntoANewOne) {
    const auto open = [](int ASize) { return std::string(static_cast<size_t>(ASize * ASize), '.'); };
    for (const auto& [size, width] : {std::pair{9, 3}, std::pair{6, 2}, std::pair{16, 4}}) {
        SCOPED_TRACE(size);
        std::string line = open(size);
        line[1] = '2';
        TPuzzleShape shape;
        while (TakeKeptTable(size, width)) {} // the fresh table is then a new one
        const std::unique_ptr<TSU99Table> fresh = ReadPuzzleLine(line, TPuzzleFormat::Chars, width, shape);

        std::unique_ptr<TSU99Table> used = ReadPuzzleLine(open(size), TPuzzleFormat::Chars, width, shape);
        Use(*used); // a value where the line has none, a log, a child, scratch
        used->FStartTick = 1234;
        used->FTimeLimit = 1;
        used->FMemoryLimit = 1;
        const TSU99Table* usedTable = used.get();
        KeepTable(used);
        EXPECT_EQ(used, nullptr);

        const std::unique_ptr<TSU99Table> kept = ReadPuzzleLine(line, TPuzzleFormat::Chars, width, shape);
        EXPECT_EQ(kept.get(), usedTable);
        EXPECT_EQ(kept->GetMaskString(), fresh->GetMaskString());
        EXPECT_EQ(kept->Bytes(), fresh->Bytes());
        EXPECT_EQ(kept->SolveStateCount(), 0);
        EXPECT_EQ(kept->ChildCount(), 0);
        EXPECT_EQ(kept->Parent(), nullptr);
        EXPECT_EQ(kept->FStartTick, fresh->FStartTick);
        EXPECT_EQ(kept->FTimeLimit, fresh->FTimeLimit);
        EXPECT_EQ(kept->FMemoryLimit, fresh->FMemoryLimit);
    }
}

// Searches on several threads share the kept tables; each table is in one
// search at a time, and none is lost or kept twice.
TEST(TablePool, ThreadsTakeAndKeepTablesOfTheirOwn) {
    const auto work = [] {
        for (int round = 0; round < 200; ++round) {
            TSU99Table parent;
            parent.SetGeometry(round % 2 ? 9 : 6, round % 2 ? 3 : 2);
            for (int i = 0; i < 10; ++i)
                TSU99Table::CreateChild(TSU99Table::CreateChild(parent));
            for (int i = 0; i < parent.ChildCount(); ++i)
                ASSERT_EQ(parent.GetChild(i)->GetMaskString(), parent.GetMaskString());
        }
    };
    std::thread other(work);
    work();
    other.join();
}
