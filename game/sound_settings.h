#pragma once
// The sound settings (game/settings.h: kMusicVolume, kEffectsVolume, kVibration) put into the
// audio and the haptics: once at start, then at once on every change.
namespace Arcwyn::SoundSettings {

// Applies the three settings now and on every later change (calling it again is harmless).
void Apply();

}  // namespace Arcwyn::SoundSettings
