// The sound settings as a player uses them: the menu's Settings window, kept across a
// restart, and vibration that stays off when switched off.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/audio.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
#include "game/settings.h"
#include "game/sound_settings.h"
#include "tests/support/scene_test.h"

using namespace engine;

namespace {

class SoundSettingsTest : public testing_support::SceneTest {
protected:
    std::vector<int> buzzes;
    void SetUp() override {
        SceneTest::SetUp();
        Arcwyn::SoundSettings::Apply();
        Haptics::SetVibrator([this](int ms, float) { buzzes.push_back(ms); });
    }
    void TearDown() override {
        Haptics::SetVibrator(nullptr);
        Haptics::SetEnabled(true);
        Audio::SetMusicVolume(1.0f);
        Audio::SetEffectsVolume(1.0f);
        SceneTest::TearDown();
    }
    std::string ValueOf(const std::string& setting) const {
        return world.Find(setting + " Value")->GetComponentInChildren<Text>(true)->text;
    }
};

TEST_F(SoundSettingsTest, TheMenuWindowSetsVolumesAndVibrationThatSurviveARestart) {
    world.LoadSceneNow("Menu");
    Tap("Settings");
    WaitForPanel();
    EXPECT_EQ(ValueOf("Music"), "70%");
    EXPECT_EQ(ValueOf("Effects"), "100%");
    EXPECT_EQ(ValueOf("Vibration"), "On");
    Tap("Music More");
    for (int i = 0; i < 12; ++i) Tap("Effects Less");  // past the bottom: stays at 0
    Tap("Vibration Value");
    world.Frames(1);
    EXPECT_EQ(ValueOf("Music"), "80%");
    EXPECT_EQ(ValueOf("Effects"), "0%");
    EXPECT_EQ(ValueOf("Vibration"), "Off");
    // Heard (and felt) at once.
    EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.0f);
    EXPECT_FALSE(Haptics::IsEnabled());

    // A restart: the preferences are read again from the file, audio and haptics start afresh.
    Prefs::Reload();
    Audio::SetMusicVolume(1.0f);
    Audio::SetEffectsVolume(1.0f);
    Haptics::SetEnabled(true);
    Arcwyn::SoundSettings::Apply();
    EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.0f);
    EXPECT_FALSE(Haptics::IsEnabled());
    world.LoadSceneNow("Menu");
    Tap("Settings");
    WaitForPanel();
    EXPECT_EQ(ValueOf("Music"), "80%");
    EXPECT_EQ(ValueOf("Effects"), "0%");
    EXPECT_EQ(ValueOf("Vibration"), "Off");
}

TEST_F(SoundSettingsTest, ACastBuzzesShortlyUnlessVibrationIsOff) {
    world.LoadSceneNow("survival");
    world.Run(0.5f);
    DrawV();
    TapCast();
    ASSERT_EQ(buzzes.size(), 1u);
    EXPECT_LT(buzzes[0], 50);
    Arcwyn::Settings::kVibration.Set(false);
    world.Run(1.2f);  // the cooldown
    DrawV();
    TapCast();
    EXPECT_EQ(buzzes.size(), 1u);
}

}  // namespace
