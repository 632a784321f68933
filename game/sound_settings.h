#pragma once
// The player's sound settings, kept in the preferences: music and effects volumes (percent)
// and vibration on or off. Every change is saved and heard (or felt) at once.
namespace Arcwyn::SoundSettings {

// Preference keys.
inline constexpr const char* kMusicVolume = "MusicVolume";
inline constexpr const char* kEffectsVolume = "EffectsVolume";
inline constexpr const char* kVibration = "Vibration";
inline constexpr int kStep = 10;  // one press of a volume button

// Reads the preferences and sets the audio and the haptics from them (at start).
void Apply();

int MusicVolume();
int EffectsVolume();
bool Vibration();
// 0..100, clamped.
void SetMusicVolume(int percent);
void SetEffectsVolume(int percent);
void SetVibration(bool on);

}  // namespace Arcwyn::SoundSettings
