// The player's settings as a settings row steps them: a switch flips, a choice moves on and wraps
// both ways, a level moves by its step and stays within 0..100; each value is kept in the
// preferences and a damaged or out-of-range value reads as a valid one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/prefs.h"
#include "game/settings.h"
#include "tests/support/test_support.h"
#include "ui/setting_row.h"

using namespace Arcwyn;

namespace {

const char* const kNames[] = {"strict", "normal", "relaxed"};
constexpr Settings::Switch kSwitch{"test_switch", false};
constexpr Settings::Choice kChoice{"test_choice", kNames, 1};
constexpr Settings::Level kLevel{"test_level", 90, 10};

struct Case {
    const char* what;
    UI::AnySetting setting;
    std::vector<int> steps;
    std::vector<std::string> shown;  // before the first step, then after each
};

TEST(SettingRows, StepTheirSettingAndShowItsValue) {
    testing_support::TestWorld world;  // a fresh data folder
    const Case cases[] = {
        {"switch", kSwitch, {+1, +1, -1}, {"Off", "On", "Off", "On"}},
        {"choice", kChoice, {+1, +1, -1, -1, -1}, {"normal", "relaxed", "strict", "relaxed", "normal", "strict"}},
        {"level", kLevel, {+1, +1, -1, -1}, {"90%", "100%", "100%", "90%", "80%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> shown{UI::ValueText(c.setting)};
        for (const int step : c.steps) {
            UI::StepSetting(c.setting, step);
            engine::Prefs::Reload();  // what is shown is what was kept
            shown.push_back(UI::ValueText(c.setting));
        }
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(SettingRows, ValuesOutsideTheirRangeReadAsTheNearestValidOne) {
    testing_support::TestWorld world;
    engine::Prefs::SetInt(kChoice.key, 7);
    engine::Prefs::SetInt(kLevel.key, -30);
    EXPECT_EQ(kChoice.Name(), "relaxed");
    EXPECT_EQ(kLevel.Get(), 0);
    engine::Prefs::SetString(kSwitch.key, "yes");  // not a number: the default
    EXPECT_FALSE(kSwitch.Get());
}

TEST(SettingRows, EveryChangeIsAnnouncedWithItsKey) {
    testing_support::TestWorld world;
    std::vector<std::string> keys;
    const auto token = Settings::OnSettingChanged().Subscribe([&](std::string_view key) { keys.emplace_back(key); });
    UI::StepSetting(kLevel, -1);
    UI::StepSetting(kSwitch, +1);
    Settings::OnSettingChanged().Unsubscribe(token);
    EXPECT_EQ(keys, (std::vector<std::string>{"test_level", "test_switch"}));
}

}  // namespace
