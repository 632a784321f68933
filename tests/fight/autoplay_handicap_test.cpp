// The autoplay bot with the human handicap, in the real survival scene: it waits before each
// drawing, takes its time to draw and to reach the cast control, and some of its loose shapes
// cast nothing, as a person's do; without a handicap it draws at once and never misses.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/input/input.h"
#include "scenes/survival_autoplay.h"
#include "tests/support/scene_test.h"

namespace {

struct Arrived {
    uint64_t frame;
    engine::InputEvent event;
};

class AutoplayHandicap : public testing_support::SceneTest {
protected:
    std::vector<Arrived> touches;

    // Plays `seconds` of survival with the bot under `handicap`, keeping every touch it makes.
    void Play(const autoplay::Handicap& handicap, float seconds) {
        engine::Random::Seed(3);
        engine::RunReport::Clear();
        autoplay::SetRequested(true);
        autoplay::SetHandicap(handicap);
        engine::Input::SetArrivalListener([this](uint64_t frame, const std::deque<engine::InputEvent>& arrived) {
            for (const auto& e : arrived) touches.push_back({frame, e});
        });
        world.LoadSceneNow("survival");
        world.Run(seconds);
        engine::Input::SetArrivalListener(nullptr);
        autoplay::SetRequested(false);
        autoplay::SetHandicap({});
    }
    bool OnCast(const Arrived& t) const {
        return engine::ScreenRectOf(*world.Find("CastButton")).Contains(t.event.position);
    }
    int Report(const char* key) const { return engine::RunReport::All().value(key, 0); }
};

TEST_F(AutoplayHandicap, AHumanHandicapDrawsLaterSlowerAndLooser) {
    Play(autoplay::Handicap::Human(), 60);
    // Drawings between cast taps: from the cast tap before it to its first touch (the reaction),
    // its first touch to its last lift (the drawing), its last lift to the cast tap (the reach).
    constexpr double kFrame = 1.0 / 60;
    int drawings = 0;
    uint64_t lastCast = 0, first = 0, lastLift = 0, strokeStart = 0;
    bool drawing = false, moved = false;
    for (const Arrived& t : touches) {
        if (OnCast(t)) {
            if (t.event.type != engine::InputEvent::Type::TouchDown) continue;
            if (drawing) {
                ++drawings;
                const double draw = (lastLift - first) * kFrame, reach = (t.frame - lastLift) * kFrame;
                EXPECT_GE(draw, 0.6 - 2 * kFrame) << "drawing " << drawings;
                EXPECT_LE(draw, 1.0 + 2 * kFrame) << "drawing " << drawings;
                EXPECT_GE(reach, 0.15 - kFrame) << "drawing " << drawings;
                EXPECT_LE(reach, 0.35 + 2 * kFrame) << "drawing " << drawings;
                if (lastCast > 0) {
                    EXPECT_GE((first - lastCast) * kFrame, 0.35) << "drawing " << drawings;
                }
            }
            lastCast = t.frame;
            drawing = false;
            continue;
        }
        // A stroke is a touch that moves; a tap elsewhere (the talent panel's) is none.
        using T = engine::InputEvent::Type;
        if (t.event.type == T::TouchDown) strokeStart = t.frame, moved = false;
        if (t.event.type == T::TouchMove) moved = true;
        if (t.event.type == T::TouchUp && moved) {
            if (!drawing) first = strokeStart;
            drawing = true;
            lastLift = t.frame;
        }
    }
    EXPECT_GE(drawings, 15);
    EXPECT_LE(drawings, 35);  // about one cast each two seconds, not three a second
    // Some loose shapes cast nothing, most do.
    EXPECT_GT(Report("no_match"), 0);
    EXPECT_LT(Report("no_match") * 4, Report("casts"));
}

TEST_F(AutoplayHandicap, WithoutOneTheBotDrawsAtOnceAndNeverMisses) {
    Play({}, 60);
    EXPECT_EQ(Report("no_match"), 0);
    EXPECT_GT(Report("casts"), 50);
}

}  // namespace
