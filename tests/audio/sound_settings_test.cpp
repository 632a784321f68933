// The sound settings as a player uses them: the menu's Settings window, kept across a
// restart, and vibration that stays off when switched off.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/audio.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs.h"
#include "engine/ui/text.h"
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
        Prefs::DeleteKey(Arcwyn::SoundSettings::kMusicVolume);
        Prefs::DeleteKey(Arcwyn::SoundSettings::kEffectsVolume);
        Prefs::DeleteKey(Arcwyn::SoundSettings::kVibration);
        Arcwyn::SoundSettings::Apply();
        SceneTest::TearDown();
    }
    std::string TextOf(const std::string& name) const { return world.Find(name)->GetComponent<Text>()->text; }
};

TEST_F(SoundSettingsTest, TheMenuWindowSetsVolumesAndVibrationThatSurviveARestart) {
    world.LoadSceneNow("Menu");
    Tap("Settings");
    world.Run(0.5f);
    EXPECT_EQ(TextOf("MusicValue"), "70%");
    EXPECT_EQ(TextOf("EffectsValue"), "100%");
    Tap("MusicUp");
    for (int i = 0; i < 12; ++i) Tap("EffectsDown");  // past the bottom: stays at off
    Tap("Vibration");
    EXPECT_EQ(TextOf("MusicValue"), "80%");
    EXPECT_EQ(TextOf("EffectsValue"), "Off");
    // Heard at once.
    EXPECT_FLOAT_EQ(Audio::MusicVolume(), 0.8f);
    EXPECT_FLOAT_EQ(Audio::EffectsVolume(), 0.0f);
    EXPECT_FALSE(Haptics::IsEnabled());

    // A restart: the preferences are read again from the file, the audio starts afresh.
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
    world.Run(0.5f);
    EXPECT_EQ(TextOf("MusicValue"), "80%");
    EXPECT_EQ(TextOf("EffectsValue"), "Off");
    EXPECT_EQ(world.Find("Vibration")->GetComponentInChildren<Text>()->text, "Off");
}

TEST_F(SoundSettingsTest, ACastBuzzesShortlyUnlessVibrationIsOff) {
    world.LoadSceneNow("survival");
    world.Run(0.5f);
    DrawV();
    TapCast();
    ASSERT_EQ(buzzes.size(), 1u);
    EXPECT_LT(buzzes[0], 50);
    Arcwyn::SoundSettings::SetVibration(false);
    world.Run(1.2f);  // the cooldown
    DrawV();
    TapCast();
    EXPECT_EQ(buzzes.size(), 1u);
}

}  // namespace
