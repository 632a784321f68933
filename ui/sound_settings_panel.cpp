/*
 * Turns button presses into changes of the stored sound settings and writes the results into the
 * labels. Each handler reads the current setting, stores a changed one and calls Refresh, which
 * reads the settings again instead of reusing the requested value, so the labels show what was
 * actually kept.
 */
#include "ui/sound_settings_panel.h"

#include <string>

#include "game/sound_settings.h"

namespace {
// A label that is not set is skipped, so a panel may carry only some of them.
void Show(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

// 0 gives "Off", 35 gives "35%".
std::string Percent(int value) { return value == 0 ? "Off" : std::to_string(value) + "%"; }
}  // namespace

using namespace Arcwyn;

void SoundSettingsPanel::OnStart() { Refresh(); }

void SoundSettingsPanel::MusicDown() {
    SoundSettings::SetMusicVolume(SoundSettings::MusicVolume() - SoundSettings::kStep);
    Refresh();
}

void SoundSettingsPanel::MusicUp() {
    SoundSettings::SetMusicVolume(SoundSettings::MusicVolume() + SoundSettings::kStep);
    Refresh();
}

void SoundSettingsPanel::EffectsDown() {
    SoundSettings::SetEffectsVolume(SoundSettings::EffectsVolume() - SoundSettings::kStep);
    Refresh();
}

void SoundSettingsPanel::EffectsUp() {
    SoundSettings::SetEffectsVolume(SoundSettings::EffectsVolume() + SoundSettings::kStep);
    Refresh();
}

void SoundSettingsPanel::ToggleVibration() {
    SoundSettings::SetVibration(!SoundSettings::Vibration());
    Refresh();
}

void SoundSettingsPanel::Refresh() const {
    Show(musicValue, Percent(SoundSettings::MusicVolume()));
    Show(effectsValue, Percent(SoundSettings::EffectsVolume()));
    Show(vibrationValue, SoundSettings::Vibration() ? "On" : "Off");
}
