// The render scale chosen as frames go: down while frames run late, up again after a long calm,
// with a longer wait after a step up that could not keep its pace.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/dynamic_resolution.h"

using engine::DynamicResolution;

namespace {

constexpr double kOnTime = 1.0 / 60.0;
constexpr double kLate = 1.0 / 30.0;

// Feeds `seconds` of frames, `latePerWindow` of every window's frames late; answers the scales
// it changed to, in order.
std::vector<float> Play(DynamicResolution& r, double seconds, int latePerWindow) {
    std::vector<float> changes;
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        const bool late = i % DynamicResolution::kWindowFrames < latePerWindow;
        if (const auto s = r.OnFrame(late ? kLate : kOnTime)) changes.push_back(*s);
    }
    return changes;
}

}  // namespace

TEST(DynamicResolutionTest, StepsDownOnlyWhileATenthOfTheFramesRunLate) {
    struct Case {
        int latePerWindow;
        double seconds;
        std::vector<float> changes;
    };
    const Case cases[] = {
        {0, 30, {}},                       // always on time: the full picture
        {DynamicResolution::kLateToStepDown - 1, 30, {}},  // a few late frames are not enough
        {DynamicResolution::kLateToStepDown, 1, {0.8f}},   // one bad second steps down once
        {30, 3, {0.8f, 0.65f, 0.5f}},      // half the frames late: a step a second
        {60, 10, {0.8f, 0.65f, 0.5f}},     // never below the smallest level
    };
    for (const Case& c : cases) {
        DynamicResolution r;
        EXPECT_EQ(Play(r, c.seconds, c.latePerWindow), c.changes) << c.latePerWindow << " late a second";
    }
}

TEST(DynamicResolutionTest, StepsUpAfterACalmAndWaitsTwiceAsLongWhenTheStepUpRunsLate) {
    DynamicResolution r;
    ASSERT_EQ(Play(r, 2, 30), (std::vector<float>{0.8f, 0.65f}));
    // One late frame a second is still calm: five calm seconds step up.
    const double wait = DynamicResolution::kFirstUpWait / 60.0;
    EXPECT_EQ(Play(r, wait - 1, 1), std::vector<float>{});
    EXPECT_EQ(Play(r, 1, 1), std::vector<float>{0.8f});
    // The larger picture runs late at once: back down, and the next try waits twice as long.
    EXPECT_EQ(Play(r, 1, 30), std::vector<float>{0.65f});
    EXPECT_EQ(Play(r, 2 * wait - 1, 0), std::vector<float>{});
    EXPECT_EQ(Play(r, 1, 0), std::vector<float>{0.8f});
    // A step up that holds its pace keeps the wait; the next one comes after the same calm.
    EXPECT_EQ(Play(r, 2 * wait, 0), std::vector<float>{1.0f});
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
}

TEST(DynamicResolutionTest, AMixedSecondRestartsTheCalm) {
    DynamicResolution r;
    ASSERT_EQ(Play(r, 1, 30), std::vector<float>{0.8f});
    const double wait = DynamicResolution::kFirstUpWait / 60.0;
    EXPECT_EQ(Play(r, wait - 1, 0), std::vector<float>{});
    EXPECT_EQ(Play(r, 1, DynamicResolution::kCalmLate + 1), std::vector<float>{});  // neither calm nor bad
    EXPECT_EQ(Play(r, wait - 1, 0), std::vector<float>{});
    EXPECT_EQ(Play(r, 1, 0), std::vector<float>{1.0f});
}

TEST(DynamicResolutionTest, StallsAreNotLateFrames) {
    // A hidden page or a scene load: long gaps between frames, each starting the second again.
    DynamicResolution r;
    for (int i = 0; i < 600; ++i) {
        EXPECT_FALSE(r.OnFrame(i % 10 == 0 ? 2.0 : kOnTime));
        EXPECT_FALSE(r.OnFrame(kOnTime));
    }
    // Half a second of late frames, then a stall: the second that began never ends.
    for (int i = 0; i < 30; ++i) EXPECT_FALSE(r.OnFrame(kLate));
    EXPECT_FALSE(r.OnFrame(1.0));
    EXPECT_EQ(Play(r, 1, 0), std::vector<float>{});
    EXPECT_FLOAT_EQ(r.scale(), 1.0f);
}

TEST(DynamicResolutionTest, StartsWhereItIsToldAndStepsFromThere) {
    DynamicResolution kept(std::nullopt, 2);
    EXPECT_FLOAT_EQ(kept.scale(), 0.65f);
    EXPECT_EQ(Play(kept, 1, 30), std::vector<float>{0.5f});
    EXPECT_EQ(Play(kept, DynamicResolution::kFirstUpWait / 60.0, 0), std::vector<float>{0.65f});
    DynamicResolution beyond(std::nullopt, 99);  // a level from a file of another release
    EXPECT_EQ(beyond.level(), DynamicResolution::kLevels.size() - 1);
}

TEST(DynamicResolutionTest, AFixedScaleNeverChanges) {
    DynamicResolution r(0.5f);
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
    EXPECT_EQ(Play(r, 10, 60), std::vector<float>{});
    EXPECT_EQ(Play(r, 600, 0), std::vector<float>{});
    EXPECT_FLOAT_EQ(r.scale(), 0.5f);
}
