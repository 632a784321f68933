#include "game/sound_settings.h"

#include "engine/core/process_state.h"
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

bool g_following = false;  // the settings' changes are heard (from the first Apply on)
// A fresh process follows nothing yet (the settings' own reset forgets every listener).
const engine::ProcessReset kResetFollowing{"sound settings followed", [] { g_following = false; }};
}  // namespace

void Apply() {
    if (!g_following) {
        g_following = true;
        Settings::OnSettingChanged().Subscribe([](std::string_view) { ApplyNow(); });
    }
    ApplyNow();
}

}  // namespace Arcwyn::SoundSettings
