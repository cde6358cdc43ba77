#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "generator/UniformDraw.h"

// Our draw must give, from the same engine state, what GCC's library gives,
// and use up the same engine draws: the seeds of earlier builds depend on it.
TEST(UniformDraw, MatchesGccLibraryOverManyRanges) {
#ifndef __GLIBCXX__
    GTEST_SKIP() << "the reference is GCC's standard library";
#else
    struct TRange {
        int Low, High;
    };
    // Small ranges as the generator uses them, and wide ones where rejection
    // is frequent (a count just above a power of two) or the range is full.
    const TRange ranges[] = {{0, 0},
                             {0, 1},
                             {1, 9},
                             {0, 15},
                             {-5, 5},
                             {0, 80},
                             {0, 255},
                             {7, 1000},
                             {0, (1 << 30)},
                             {0, INT_MAX},
                             {-1, INT_MAX},
                             {INT_MIN, 0},
                             {INT_MIN, -1},
                             {INT_MIN, INT_MAX},
                             {INT_MIN + 1, INT_MAX},
                             {-(1 << 30), (1 << 30) + 7}};
    for (const TRange& range : ranges) {
        for (const unsigned seed : {1u, 20260101u}) {
            std::mt19937 ours(seed), theirs(seed);
            std::uniform_int_distribution<int> distribution(range.Low, range.High);
            std::vector<int> got, expected;
            for (int i = 0; i < 3000; ++i) {
                got.push_back(UniformDraw(ours, range.Low, range.High));
                expected.push_back(distribution(theirs));
            }
            EXPECT_EQ(got, expected) << range.Low << ".." << range.High << " seed " << seed;
            EXPECT_TRUE(ours == theirs) << range.Low << ".." << range.High << " seed " << seed;
        }
    }
#endif
}
