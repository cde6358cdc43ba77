// The shared, change-only log against the plain one it stands for: a vector
// of full records, copied whole. Random appends, copies, clears and compacts
// on a few logs, which must keep reading back the same.
#include <gtest/gtest.h>

#include <random>

#include "model/SolveLog.h"

namespace {

using TPlainLog = std::vector<TSUSolveStateTable>;

struct TPair {
    TSolveLog Log;
    TPlainLog Plain;
};

void ExpectSame(const TPair& APair, int AStep) {
    ASSERT_EQ(APair.Log.Count(), static_cast<int>(APair.Plain.size())) << "step " << AStep;
    for (int i = 0; i < APair.Log.Count(); ++i) {
        const TSUSolveStateTable entry = APair.Log.Get(i);
        const TSUSolveStateTable& plain = APair.Plain[static_cast<size_t>(i)];
        ASSERT_EQ(entry.Code, plain.Code) << "step " << AStep << " entry " << i;
        ASSERT_EQ(APair.Log.Code(i), plain.Code) << "step " << AStep << " entry " << i;
        ASSERT_TRUE(entry.Masks == plain.Masks) << "step " << AStep << " entry " << i;
        ASSERT_EQ(entry.Points, plain.Points) << "step " << AStep << " entry " << i;
        ASSERT_EQ(entry.Text, plain.Text) << "step " << AStep << " entry " << i;
        if (i == 0 || plain.Masks.size() != APair.Plain[static_cast<size_t>(i - 1)].Masks.size()) continue;
        // The change list is exactly the cells that differ from the entry before.
        const TPossibleBinMasks& before = APair.Plain[static_cast<size_t>(i - 1)].Masks;
        TPossibleBinMasks rebuilt = before;
        int changes = 0;
        APair.Log.ForEachChange(i, [&](const TMaskChange& AChange) {
            ASSERT_EQ(AChange.Was, before[0][AChange.Cell]);
            rebuilt[0][AChange.Cell] = AChange.Now;
            ++changes;
        });
        ASSERT_TRUE(rebuilt == plain.Masks) << "step " << AStep << " entry " << i;
        int differing = 0;
        for (int k = 0; k < plain.Masks.size() * plain.Masks.size(); ++k)
            differing += before[0][k] != plain.Masks[0][k];
        ASSERT_EQ(changes, differing) << "step " << AStep << " entry " << i;
    }
}

// Entries two logs share read back the same in both.
void ExpectSharedOnlyIfSame(const TPair& AOne, const TPair& AOther, int AStep) {
    const int count = std::min(AOne.Log.Count(), AOther.Log.Count());
    for (int k = count; k > 0 && AOne.Log.SharesEntries(AOther.Log, k); --k) {
        const TSUSolveStateTable& one = AOne.Plain[static_cast<size_t>(k - 1)];
        const TSUSolveStateTable& other = AOther.Plain[static_cast<size_t>(k - 1)];
        ASSERT_EQ(one.Code, other.Code) << "step " << AStep << " entry " << k - 1;
        ASSERT_TRUE(one.Masks == other.Masks) << "step " << AStep << " entry " << k - 1;
        ASSERT_EQ(one.Points, other.Points) << "step " << AStep << " entry " << k - 1;
    }
    EXPECT_FALSE(AOne.Log.SharesEntries(AOther.Log, count + 1));
}

} // namespace

TEST(SolveLog, ReadsBackAsThePlainLogThroughCopiesClearsAndCompacts) {
    std::mt19937 random(20261216);
    const auto draw = [&random](int ALow, int AHigh) {
        return std::uniform_int_distribution<int>(ALow, AHigh)(random);
    };
    std::vector<TPair> logs(4);
    std::vector<int> sizes(logs.size(), 9);
    std::vector<TPossibleBinMasks> grids(logs.size(), TPossibleBinMasks(9));
    for (int step = 0; step < 3000; ++step) {
        const size_t at = static_cast<size_t>(draw(0, static_cast<int>(logs.size()) - 1));
        TPair& pair = logs[at];
        const int action = draw(0, 99);
        if (action < 80) {
            // A step that changes a few cells, now and then on a grid rebuilt
            // to another size.
            if (draw(0, 60) == 0) {
                sizes[at] = draw(1, 16);
                grids[at] = TPossibleBinMasks(sizes[at]);
            }
            const int n = sizes[at];
            for (int c = draw(0, 3); c > 0; --c)
                grids[at][0][draw(0, n * n - 1)] = static_cast<uint16_t>(draw(0, 0xFFFF));
            TSUSolveStateTable plain;
            plain.Code = static_cast<TStepCode>(draw(0, 17));
            plain.Masks = grids[at];
            for (int p = draw(0, 4); p > 0; --p)
                plain.Points.push_back({draw(0, n - 1), draw(0, n - 1)});
            if (draw(0, 9) == 0) plain.Text = "text " + std::to_string(step);
            // The changes against the entry before, as a table notes them.
            std::vector<TMaskChange> changes;
            if (!pair.Plain.empty() && pair.Plain.back().Masks.size() == n)
                for (int k = 0; k < n * n; ++k) {
                    const uint16_t was = pair.Plain.back().Masks[0][k], now = plain.Masks[0][k];
                    if (was != now) changes.push_back({static_cast<uint8_t>(k), was, now});
                }
            pair.Log.Append(plain.Code, n, changes, plain.Masks[0], plain.Points, plain.Text);
            pair.Plain.push_back(plain);
        } else if (action < 92) {
            // A copy keeps codes, masks and points and drops the texts.
            const size_t from = static_cast<size_t>(draw(0, static_cast<int>(logs.size()) - 1));
            pair.Log.CopyFrom(logs[from].Log);
            ASSERT_TRUE(pair.Log.SharesEntries(logs[from].Log, logs[from].Log.Count()));
            if (from != at) {
                pair.Plain = logs[from].Plain;
                for (TSUSolveStateTable& entry : pair.Plain)
                    entry.Text.clear();
                sizes[at] = sizes[from];
                grids[at] = grids[from];
            }
        } else if (action < 99) {
            pair.Log.Compact();
        } else {
            pair.Log.Clear();
            pair.Plain.clear();
        }
        // The log changed every step; all of them (the ones it shares
        // chunks with too) now and then.
        ExpectSame(pair, step);
        ExpectSharedOnlyIfSame(pair, logs[static_cast<size_t>(draw(0, static_cast<int>(logs.size()) - 1))], step);
        if (step % 25 == 0)
            for (const TPair& each : logs)
                ExpectSame(each, step);
        if (HasFatalFailure()) return;
    }
}

TEST(SolveLog, CellIndexSplitMatchesTheDivisionForEveryGridSize) {
    for (int n = 1; n <= 16; ++n) {
        const TCellIndexSplit split(n);
        for (int k = 0; k < n * n; ++k) {
            ASSERT_EQ(split.Col(k), k / n) << n << " " << k;
            ASSERT_EQ(split.Row(k), k % n) << n << " " << k;
        }
    }
}
