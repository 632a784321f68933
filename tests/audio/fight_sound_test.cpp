// A scripted survival fight with the real mixer on SDL's disk driver: what the player hears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/platform/audio.h"
#include "engine/platform/haptics.h"
#include "game/settings.h"
#include "game/sound_settings.h"
#include "tests/audio/audio_capture.h"
#include "tests/support/scene_test.h"

using namespace engine;
using testing_support::AudioCapture;

namespace {

// Where each effect request met the audio clock.
struct Cue {
    std::string name;
    uint64_t at;
};

class FightSound : public testing_support::SceneTest {
protected:
    AudioCapture capture;
    std::vector<Cue> cues;
    double clock = 0.0;

    void SetUp() override {
        SceneTest::SetUp();
        ASSERT_TRUE(capture.ok());
        // Every frame waits for 1/60 s more of sound, as the headless game does with sound; a
        // frame that took longer than its sound (a slow build) does not make the next ones race.
        world.AddFrameHook(FramePhase::Draw, [this] {
            clock = std::max(clock, static_cast<double>(capture.Now()) / capture.rate()) + 1.0 / 60.0;
            capture.FollowClock(clock);
            Audio::Update();
        });
        Audio::SetCueListener([this](std::string_view kind, std::string_view name, float) {
            if (kind != "music") cues.push_back({std::string(name), capture.Now()});
        });
        Arcwyn::SoundSettings::Apply();
        Arcwyn::Settings::kMusicVolume.Set(0);
        Arcwyn::Settings::kEffectsVolume.Set(100);
        world.LoadSceneNow("survival");
    }
    void TearDown() override {
        Audio::SetCueListener(nullptr);
        Audio::SetMusicVolume(1.0f);
        Audio::SetEffectsVolume(1.0f);
        SceneTest::TearDown();
    }
    uint64_t Frames(double seconds) const { return static_cast<uint64_t>(seconds * capture.rate()); }
    const Cue* First(const std::string& name, uint64_t from = 0) const {
        for (const Cue& c : cues)
            if (c.name == name && c.at >= from) return &c;
        return nullptr;
    }
    // A caret, "^", in the middle of the screen: the Ice spell's shape.
    void DrawCaret() {
        using T = InputEvent::Type;
        Touch(T::TouchDown, {560, 320});
        for (int i = 1; i <= 10; ++i) Touch(T::TouchMove, {560.0f + 10 * i, 320.0f + 20 * i});
        for (int i = 1; i <= 10; ++i) Touch(T::TouchMove, {660.0f + 10 * i, 520.0f - 20 * i});
        Touch(T::TouchUp, {760, 320});
    }
};

// How bright a stretch sounds: the level of its slope against its level (high for hiss and
// bells, low for roars and thumps).
double Brightness(const std::vector<float>& s, uint64_t from, uint64_t to) {
    double level = 0.0, slope = 0.0;
    for (uint64_t i = from + 1; i < to && i < s.size(); ++i) {
        level += static_cast<double>(s[i]) * s[i];
        slope += static_cast<double>(s[i] - s[i - 1]) * (s[i] - s[i - 1]);
    }
    return level > 0.0 ? std::sqrt(slope / level) : 0.0;
}

TEST_F(FightSound, CastsAreHeardAtOnceFireAndIceApartAndMutedMeansSilent) {
    world.Run(1.0f);
    const uint64_t firstTouch = capture.Now();
    DrawV();
    world.Run(0.4f);  // the stroke's sound lets go
    const uint64_t beforeFire = capture.Now();
    TapCast();
    world.Run(1.2f);
    DrawCaret();
    world.Run(0.4f);
    const uint64_t beforeIce = capture.Now();
    TapCast();
    world.Run(0.6f);
    // Everything muted: a cast after its cooldown makes no sound at all.
    Arcwyn::Settings::kEffectsVolume.Set(0);
    const uint64_t muted = capture.Now();
    DrawV();
    world.Run(0.2f);
    TapCast();
    world.Run(0.6f);
    const uint64_t end = capture.Now();
    const std::vector<float> heard = capture.Finish();

    const Cue* fire = First("cast_fire");
    const Cue* ice = First("cast_ice");
    ASSERT_NE(fire, nullptr);
    ASSERT_NE(ice, nullptr);
    ASSERT_GE(fire->at, beforeFire);
    ASSERT_GE(ice->at, beforeIce);
    // Silence until the first stroke (the music is muted, nothing else has happened).
    EXPECT_EQ(testing_support::PeakAbs(heard, 0, firstTouch), 0.0);
    // The stroke is heard while drawing, softly; then quiet again before the cast.
    const Cue* stroke = First("stroke");
    ASSERT_NE(stroke, nullptr);
    EXPECT_GT(testing_support::Rms(heard, stroke->at, stroke->at + Frames(0.2)), 0.001);
    EXPECT_LT(testing_support::PeakAbs(heard, stroke->at, stroke->at + Frames(0.2)), 0.5 * testing_support::PeakAbs(heard, fire->at, fire->at + Frames(0.3)));
    EXPECT_LT(testing_support::Rms(heard, beforeFire - Frames(0.1), beforeFire), 0.001);
    // Each cast is heard within 50 ms of its frame.
    for (const Cue* cast : {fire, ice}) {
        SCOPED_TRACE(cast->name);
        const uint64_t onset = testing_support::FirstLoud(heard, cast->at, 0.02f);
        EXPECT_LE(onset - cast->at, Frames(0.05));
    }
    // Fire roars, Ice rings: the first 0.3 s of each cast sound plainly apart.
    const double fireBright = Brightness(heard, fire->at, fire->at + Frames(0.3));
    const double iceBright = Brightness(heard, ice->at, ice->at + Frames(0.3));
    EXPECT_GT(iceBright, 1.5 * fireBright) << "fire " << fireBright << ", ice " << iceBright;
    // With effects muted too, nothing.
    EXPECT_NE(First("cast_fire", muted), nullptr);
    EXPECT_EQ(testing_support::PeakAbs(heard, muted + 2048, end), 0.0);
}

}  // namespace
