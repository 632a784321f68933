// Seeded runs: every stream derives from the seed, in call order, and the numbers are the
// engine's own (the same with every compiler and standard library).
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"

using namespace engine;

namespace {

// A little of everything a run draws, in a fixed order.
std::vector<std::string> Draws() {
    std::vector<std::string> out;
    for (int i = 0; i < 20; ++i) out.push_back(std::to_string(Random::Range(0, 1000)));
    out.push_back(std::to_string(Random::Range(-1.0f, 1.0f)));
    out.push_back(std::to_string(Random::FreshSeed()));
    out.push_back(std::to_string(ClockSeededGenerator()()));
    out.push_back(NewGuidHex());
    out.push_back(std::to_string(Random::Range(0, 1000)));
    return out;
}

}  // namespace

TEST(SeededRandom, TheGeneratorIsPcg32) {
    // The first outputs of the PCG32 reference for state 42, sequence 54.
    Rng rng(42, 54);
    for (const uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu})
        EXPECT_EQ(rng(), expected);
}

TEST(SeededRandom, TheSameSeedDrawsTheSameAndAnotherSeedDoesNot) {
    Random::Seed(42);
    const auto first = Draws();
    Random::Seed(42);
    EXPECT_EQ(Draws(), first);
    Random::Seed(43);
    EXPECT_NE(Draws(), first);
    // All 64 bits of a seed count.
    Random::Seed(42 + (1ULL << 40));
    EXPECT_NE(Draws(), first);
    EXPECT_TRUE(Random::seeded());
    EXPECT_EQ(Random::runSeed(), 42 + (1ULL << 40));
}

TEST(SeededRandom, HelpersDrawApartFromTheGame) {
    Random::Seed(5);
    const auto without = Draws();
    Random::Seed(5);
    const uint64_t helper = Random::HelperSeed();
    Random::HelperSeed();
    EXPECT_EQ(Draws(), without);
    Random::Seed(5);
    EXPECT_EQ(Random::HelperSeed(), helper) << "helpers are seeded from the run's seed too";
}

TEST(SeededRandom, ASavedStateDrawsOnAsTheRunDid) {
    Random::Seed(9);
    Draws();
    const Random::State saved = Random::Save();
    const auto after = Draws();
    Random::Seed(1234);
    Random::Seed(9);  // a replay seeds with the recording's seed, then restores
    Random::Restore(saved);
    EXPECT_EQ(Draws(), after);
}

TEST(SeededRandom, QueuedReplaySeedsComeFirstAndAreHeard) {
    Random::Seed(3);
    std::vector<uint64_t> heard;
    Random::SetClockSeedListener([&](uint64_t s) { heard.push_back(s); });
    Random::QueueReplaySeeds({11, 22});
    EXPECT_EQ(Random::FreshSeed(), 11u);
    EXPECT_EQ(Random::FreshSeed(), 22u);
    Random::FreshSeed();  // from the seeded stream again: a recording does not need it
    Random::SetClockSeedListener(nullptr);
    EXPECT_EQ(heard, (std::vector<uint64_t>{11, 22}));
}

TEST(SeededRandom, RangesStayInsideAndReachEveryValue) {
    Random::Seed(17);
    std::set<int> seen;
    for (int i = 0; i < 7000; ++i) {
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 1000; ++i) {
        const int wide = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(wide, INT_MAX);
        const float f = Random::Range(-2.0f, 0.5f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}
