#include "game/sound_settings.h"

#include <algorithm>

#include "engine/platform/audio.h"
#include "engine/platform/haptics.h"
#include "engine/platform/prefs.h"

namespace Arcwyn::SoundSettings {

namespace {
constexpr int kDefaultMusic = 70;
constexpr int kDefaultEffects = 100;

int Percent(const char* key, int fallback) { return std::clamp(engine::Prefs::GetInt(key, fallback), 0, 100); }
}  // namespace

void Apply() {
    engine::Audio::SetMusicVolume(static_cast<float>(MusicVolume()) / 100.0f);
    engine::Audio::SetEffectsVolume(static_cast<float>(EffectsVolume()) / 100.0f);
    engine::Haptics::SetEnabled(Vibration());
}

int MusicVolume() { return Percent(kMusicVolume, kDefaultMusic); }
int EffectsVolume() { return Percent(kEffectsVolume, kDefaultEffects); }
bool Vibration() { return engine::Prefs::GetInt(kVibration, 1) != 0; }

void SetMusicVolume(int percent) {
    percent = std::clamp(percent, 0, 100);
    engine::Prefs::SetInt(kMusicVolume, percent);
    engine::Audio::SetMusicVolume(static_cast<float>(percent) / 100.0f);
}

void SetEffectsVolume(int percent) {
    percent = std::clamp(percent, 0, 100);
    engine::Prefs::SetInt(kEffectsVolume, percent);
    engine::Audio::SetEffectsVolume(static_cast<float>(percent) / 100.0f);
}

void SetVibration(bool on) {
    engine::Prefs::SetInt(kVibration, on ? 1 : 0);
    engine::Haptics::SetEnabled(on);
}

}  // namespace Arcwyn::SoundSettings
