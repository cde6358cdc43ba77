// The generator's seed sequence must hand out the very words std::seed_seq
// does, or every generated puzzle changes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "generator/SeedSequence.h"

TEST(SeedSequence, GivesTheWordsOfTheStandardSequence) {
    const uint32_t seeds[][2] = {{0, 0}, {1, 2}, {0xFFFFFFFFu, 0x8b8b8b8bu}, {123456789u, 987654321u}};
    // The engine asks for 624 words; the rest reach the other branches of
    // the standard's rule for the ring's offsets, and its smallest rings.
    const size_t sizes[] = {1, 2, 3, 4, 6, 7, 38, 39, 67, 68, 622, 623, 624, 1000};
    for (const auto& seed : seeds)
        for (const size_t size : sizes) {
            SCOPED_TRACE(testing::Message() << "seed " << seed[0] << ", " << seed[1] << ", " << size << " words");
            std::seed_seq standard{seed[0], seed[1]};
            std::vector<uint32_t> expected(size), words(size);
            standard.generate(expected.begin(), expected.end());
            TTwoWordSeedSequence(seed[0], seed[1]).generate(words.begin(), words.end());
            EXPECT_EQ(words, expected);
        }
}

TEST(SeedSequence, SeedsTheEngineAsTheStandardSequenceDoes) {
    std::seed_seq standard{0x01234567u, 0x89ABCDEFu};
    TTwoWordSeedSequence own(0x01234567u, 0x89ABCDEFu);
    std::mt19937 expected(standard), engine(own);
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(engine(), expected()) << "draw " << i;
}
