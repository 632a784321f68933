/*
 * Checks when a cached board is reused and when it is rendered again, by handing Get a render
 * function whose result shows which call produced it. Most steps also pass the time in, so ages
 * are exact and no test sleeps. A kept render ends by age, by Invalidate, or by never being stored
 * because a save or an exception came in the middle of it.
 */
#include <gtest/gtest.h>

#include "server/board_cache.h"

using leaderboard::BoardCache;
using namespace std::chrono_literals;

TEST(BoardCache, ReusesARenderUntilASaveOrTheMaxAge) {
    BoardCache cache(1000ms);
    int renders = 0;
    const auto render = [&renders] { return "board " + std::to_string(++renders); };
    const auto t0 = BoardCache::Clock::time_point{} + 1h;
    EXPECT_EQ(*cache.Get(BoardCache::Kind::Json, render, t0), "board 1");
    EXPECT_EQ(*cache.Get(BoardCache::Kind::Json, render, t0 + 999ms), "board 1");
    EXPECT_EQ(*cache.Get(BoardCache::Kind::Html, render, t0 + 999ms), "board 2");  // each kind on its own
    // A render is reused at an age of 999 ms but not at exactly 1000 ms, the maximum.
    EXPECT_EQ(*cache.Get(BoardCache::Kind::Json, render, t0 + 1000ms), "board 3");  // too old
    cache.Invalidate();
    // "board 3" is only 1 ms old here, so the new render can only come from Invalidate.
    EXPECT_EQ(*cache.Get(BoardCache::Kind::Json, render, t0 + 1001ms), "board 4");
    EXPECT_EQ(*cache.Get(BoardCache::Kind::Html, render, t0 + 1001ms), "board 5");
}

TEST(BoardCache, ARenderOverlappingASaveIsNotKept) {
    BoardCache cache(1000ms);
    const auto t0 = BoardCache::Clock::time_point{} + 1h;
    // The save lands while the board is being read: that answer may lack it.
    EXPECT_EQ(*cache.Get(BoardCache::Kind::Json, [&cache] { cache.Invalidate(); return std::string("stale"); }, t0), "stale");
    // The time is the same t0, so age cannot be why the first answer is dropped.
    EXPECT_EQ(*cache.Get(BoardCache::Kind::Json, [] { return std::string("fresh"); }, t0), "fresh");
}

TEST(BoardCache, ZeroMaxAgeAlwaysRenders) {
    BoardCache cache(0ms);
    int renders = 0;
    for (int i = 0; i < 3; ++i) cache.Get(BoardCache::Kind::Json, [&renders] { return std::to_string(++renders); });
    EXPECT_EQ(renders, 3);
}

TEST(BoardCache, AFailedRenderKeepsNothing) {
    BoardCache cache(1000ms);
    EXPECT_THROW(cache.Get(BoardCache::Kind::Json, []() -> std::string { throw std::runtime_error("db down"); }),
                 std::runtime_error);
    EXPECT_EQ(*cache.Get(BoardCache::Kind::Json, [] { return std::string("ok"); }), "ok");
}
