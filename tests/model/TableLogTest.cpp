// A table's log entries against its cells: whatever happened to the grid in
// between (cells set, the grid rebuilt, copied, cleared, a child made), an
// entry holds every mask the cells had when it was written, and later
// entries read back unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "model/Sudoku.h"

namespace {

TPossibleBinMasks CellMasks(const TSU99Table& ATable) {
    const int n = ATable.ColCount();
    TPossibleBinMasks masks(n);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            masks[x][y] = ATable.GetCell(x, y)->GetPossible();
    return masks;
}

// A table with the masks of every entry it wrote or took over.
struct TWatched {
    TSU99Table* Table;
    std::vector<TPossibleBinMasks> Entries;
    std::vector<const TSU99Table*> Above; // parent, its parent, ...
};

// Forgets the tables below ATable, which let go of its children.
void ForgetChildren(std::vector<TWatched>& ATables, const TSU99Table& ATable) {
    std::erase_if(ATables, [&](const TWatched& AEach) {
        return std::find(AEach.Above.begin(), AEach.Above.end(), &ATable) != AEach.Above.end();
    });
}

} // namespace

TEST(TableLog, EntriesHoldTheCellsAsTheyWereWhateverHappenedBetween) {
    std::mt19937 random(4711);
    const auto draw = [&random](int ALow, int AHigh) {
        return std::uniform_int_distribution<int>(ALow, AHigh)(random);
    };
    TSU99Table first, second;
    std::vector<TWatched> tables{{&first, {}, {}}, {&second, {}, {}}};
    const std::pair<int, int> geometries[] = {{9, 3}, {6, 2}, {6, 3}, {4, 2}, {16, 4}};
    for (int step = 0; step < 4000; ++step) {
        const size_t index = static_cast<size_t>(draw(0, static_cast<int>(tables.size()) - 1));
        TSU99Table& table = *tables[index].Table;
        std::vector<TPossibleBinMasks>& entries = tables[index].Entries;
        const int n = table.ColCount();
        const int action = draw(0, 99);
        if (action < 50) {
            // A few cells set, now and then one set back to what it was.
            for (int c = draw(0, 4); c > 0; --c) {
                TSUCell* cell = table.GetCell(draw(0, n - 1), draw(0, n - 1));
                const uint16_t was = cell->FPossible;
                cell->SetPossible(static_cast<uint16_t>(draw(1, (1 << n) - 1)));
                if (draw(0, 3) == 0 && was != 0) cell->SetPossible(was);
                // Now and then a cell emptied: it stays so, and copies of the grid stop there.
                if (draw(0, 40) == 0) {
                    EXPECT_THROW(cell->SetPossible(0), EPossibleBinMaskError);
                }
            }
        } else if (action < 80) {
            table.AddSolveState(static_cast<TStepCode>(draw(0, 17)));
            entries.push_back(CellMasks(table));
        } else if (action < 84) {
            const auto [size, width] = geometries[draw(0, static_cast<int>(std::size(geometries)) - 1)];
            // The table's children go with its old cells; the log stays.
            table.SetGeometry(size, width);
            ForgetChildren(tables, table);
        } else if (action < 90 && tables.size() < 12) {
            // A child of a grid with an empty cell stays half copied, with no log.
            bool copied = true;
            try {
                TSU99Table::CreateChild(table);
            } catch (const EPossibleBinMaskError&) {
                copied = false;
            }
            TSU99Table& child = *table.GetChild(table.ChildCount() - 1);
            std::vector<const TSU99Table*> above{&table};
            above.insert(above.end(), tables[index].Above.begin(), tables[index].Above.end());
            tables.push_back({&child, copied ? entries : std::vector<TPossibleBinMasks>{}, above});
        } else if (action < 94) {
            const TWatched& from = tables[static_cast<size_t>(draw(0, static_cast<int>(tables.size()) - 1))];
            if (from.Table->Root() == table.Root()) continue;
            // A copy from a grid with an empty cell stops there, the log untouched.
            try {
                table.Assign(from.Table);
                entries = from.Entries;
            } catch (const EPossibleBinMaskError&) {
            }
            // A copy of another geometry builds the grid anew, without children.
            if (table.ChildCount() == 0) ForgetChildren(tables, table);
        } else if (action < 97) {
            table.ResetCandidates();
        } else {
            table.ClearSolveStates();
            entries.clear();
        }
        // The table came before its children, which are all that left the list.
        const std::vector<TPossibleBinMasks>& written = tables[index].Entries;
        ASSERT_EQ(table.SolveStateCount(), static_cast<int>(written.size())) << "step " << step;
        if (!written.empty()) {
            ASSERT_TRUE(table.GetSolveState(table.SolveStateCount() - 1).Masks == written.back())
                << "step " << step;
        }
        if (step % 100 != 0) continue;
        for (const TWatched& each : tables) {
            for (int i = 0; i < each.Table->SolveStateCount(); ++i) {
                ASSERT_TRUE(each.Table->GetSolveState(i).Masks == each.Entries[static_cast<size_t>(i)])
                    << "step " << step << " entry " << i;
            }
        }
    }
}
