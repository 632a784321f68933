#pragma once
// The game's sound on SDL2_mixer: effects played by name, one streamed music theme at a time,
// and the two volumes. Nothing else in the game talks to the mixer.
//
// The sound set is resources/sounds/sounds.json with effects/NAME.ogg and music/NAME.ogg beside
// it. Without an audio device (a server, CI, a muted machine) Open logs one line and every call
// below does nothing: the game plays silent and never waits on sound.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine::Audio {

// Opens SDL's audio device and loads every effect of the sound set. False, with one log line,
// when there is no device or no sound set.
bool Open();
void Close();
bool IsOpen();

// --- Effects ---------------------------------------------------------------------------
// Plays an effect once on a free channel, unless as many copies as its cap already sound
// (a rain of forty drops is heard as a few). `gain` 0..1 scales it, `pan` -1 (left) to 1 (right).
void PlayEffect(std::string_view name, float gain = 1.0f, float pan = 0.0f);
// A looping effect that follows its caller frame by frame (the stroke under the finger):
// starts when `gain` first rises above 0, glides to each new level, pauses its channel when
// it has been silent for a moment.
void SetLoopLevel(std::string_view name, float gain, float pan = 0.0f);
// Copies of the effect sounding in the mixer now (loops included).
int PlayingCount(std::string_view name);

// --- Music -----------------------------------------------------------------------------
// Streams the named theme in a loop. The theme already playing simply goes on (a scene load
// that keeps the theme keeps the music); another theme fades out first.
void PlayMusic(std::string_view name);
void StopMusic();
const std::string& CurrentMusic();
// How far the theme's rising layer (heard while a boss is alive) is brought in, 0..1.
void SetMusicRise(float level);
// A paused fight lowers the music.
void SetMusicDucked(bool ducked);

// --- Volumes and life cycle ------------------------------------------------------------
// 0..1, applied at once to everything already sounding.
void SetMusicVolume(float volume);
void SetEffectsVolume(float volume);
float MusicVolume();
float EffectsVolume();
// The app in the background: all audio pauses, and resumes where it was on return.
void SetInBackground(bool background);
// More of the game's sound files arrived (the browser fetches them behind the first scene): the
// effects and layers not loaded yet are loaded, and a theme asked for before its file was there
// starts.
void TakeNewFiles();

// Once per frame: carries out fades and glides, timed by the sound actually mixed.
void Update();

// Sample frames the mixer has produced since the last Open (0 after one that found no device;
// after Close, what that opening played), and its rate (frames per second): the audio clock,
// for runs that keep frames in step with the sound.
uint64_t MixedFrames();
int SampleRate();

// Hears every effect and music request and every start of a loop, with or without a device
// (tests of the game's cues); without a device a loop starts at a level above 0 after a level
// of 0 (or at its first), as nothing plays it on. An effect's or a loop's start is heard with
// the mixer held, so MixedFrames() read there is the mixed frame its sound begins at; keep the
// listener short.
using CueListener = std::function<void(std::string_view kind, std::string_view name, float gain)>;
void SetCueListener(CueListener listener);  // null: none

}  // namespace engine::Audio
