/*
 * Turns the stored percentages into 0 to 1 volumes and passes them, with the vibration switch, to
 * audio and haptics, both at once and on later changes.
 */
#include "game/sound_settings.h"

#include "engine/platform/audio.h"
#include "engine/platform/haptics.h"
#include "game/settings.h"

namespace Arcwyn::SoundSettings {

namespace {
void ApplyNow() {
    engine::Audio::SetMusicVolume(static_cast<float>(Settings::kMusicVolume.Get()) / 100.0f);
    engine::Audio::SetEffectsVolume(static_cast<float>(Settings::kEffectsVolume.Get()) / 100.0f);
    engine::Haptics::SetEnabled(Settings::kVibration.Get());
}
}  // namespace

void Apply() {
    // The static's initialiser runs once, so repeated calls add no second subscriber.
    static const bool following = [] {
        Settings::OnSettingChanged().Subscribe([](std::string_view) { ApplyNow(); });
        return true;
    }();
    (void)following;
    ApplyNow();
}

}  // namespace Arcwyn::SoundSettings
