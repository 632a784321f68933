// Real time into fixed 1/60 s frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/frame_pacer.h"

using engine::FramePacer;

TEST(FramePacer, TurnsRealTimeIntoWholeFrames) {
    constexpr double f = FramePacer::kFrameSeconds;
    const struct {
        const char* what;
        std::vector<double> ticks;
        std::vector<int> frames;
    } cases[] = {
        {"a 60 Hz display with jitter: one frame a refresh", {f * 0.97, f * 1.03, f * 0.95, f * 1.04, f}, {1, 1, 1, 1, 1}},
        {"a 120 Hz display: a frame every other refresh", {f / 2, f / 2, f / 2, f / 2}, {0, 1, 0, 1}},
        {"a 30 Hz display: two frames a refresh", {2 * f, 2 * f}, {2, 2}},
        {"a stall catches up a few frames, not all", {f, 2.0, f}, {1, FramePacer::kMaxCatchUp, 1}},
        {"a clock that went back counts as no time", {-1.0, f}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a new pacer, because leftover time carries from tick to tick.
        FramePacer pacer;
        std::vector<int> frames;
        for (const double t : c.ticks) frames.push_back(pacer.Advance(t));
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(FramePacer, TellsHowLongUntilTheNextFrame) {
    constexpr double f = FramePacer::kFrameSeconds;
    FramePacer pacer;
    EXPECT_NEAR(pacer.untilNextFrame(), f * 0.9, 1e-12);  // a frame comes due a little early
    pacer.Advance(f * 0.5);
    EXPECT_NEAR(pacer.untilNextFrame(), f * 0.4, 1e-12);
}
