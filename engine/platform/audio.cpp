#include "engine/platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/resources.h"

namespace engine::Audio {

namespace {

// Channel 0 carries the music's rising layer, the next ones the loops; the rest take effects.
constexpr int kRiseChannel = 0;
constexpr int kFirstLoopChannel = 1;
constexpr int kLoopChannels = 2;
constexpr int kFirstEffectChannel = kFirstLoopChannel + kLoopChannels;
constexpr int kChannels = 32;
constexpr int kEffectGroup = 1;
// The same effect started again this soon after itself would only thicken the first copy.
constexpr uint64_t kRetriggerMs = 25;  // of the audio clock
constexpr float kDuckedLevel = 0.35f;
// Headroom: a weakness hit over an impact over the music's kick still stays under full scale
// (the mixer clips what goes past it).
constexpr float kEffectsHeadroom = 0.6f;
constexpr float kMusicHeadroom = 0.75f;
constexpr float kThemeFadeSeconds = 0.35f;
constexpr float kRiseSeconds = 1.5f;   // the boss layer comes in and goes out this slowly
constexpr float kDuckSeconds = 0.3f;
constexpr int kLoopFadeInMs = 40;          // a loop's start
constexpr float kLoopRiseSeconds = 0.04f;  // a loop follows the finger quickly...
constexpr float kLoopFallSeconds = 0.15f;  // ...and lets go a little more slowly
constexpr uint64_t kLoopIdleMs = 600;      // a loop silent this long gives its channel back

struct Effect {
    Mix_Chunk* chunk = nullptr;
    int cap = 3;
    bool loop = false;
    bool started = false;
    uint64_t lastStartMs = 0;
};

struct Theme {
    Mix_Music* music = nullptr;
    Mix_Chunk* rise = nullptr;  // may be absent
};

struct LoopVoice {
    std::string name;
    float level = 0.0f;
    float target = 0.0f;
    float pan = 0.0f;
    float appliedPan = 0.0f;
    bool running = false;
    bool fadingIn = false;  // the mixer's fade-in is under way
    uint64_t silentSinceMs = 0;
};

struct State {
    bool open = false;
    SDL_AudioDeviceID device = 0;  // the mixer's, to hold its mixing pass while starting voices together
    int rate = 0;
    int bytesPerFrame = 4;
    std::map<std::string, Effect, std::less<>> effects;
    std::map<std::string, Theme, std::less<>> themes;
    std::string currentTheme;    // the theme sounding (or fading out)
    std::string pendingTheme;    // the theme to start once the current one has faded out
    std::string unloadedTheme;   // the theme last asked for whose file could not be opened
    bool themeFadingOut = false;
    float themeFade = 1.0f;      // 0..1, the fade between themes
    float rise = 0.0f, riseTarget = 0.0f;
    float duck = 1.0f;
    bool ducked = false;
    bool background = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    float channelGain[kChannels] = {};  // each effect channel's own gain, before the effects volume
    int appliedVolume[kChannels] = {};  // what the mixer was last told, per channel
    int appliedMusicVolume = -1;
    LoopVoice loops[kLoopChannels];
    uint64_t lastUpdateMs = 0;
    CueListener listener;
};

State& S() {
    static State s;
    return s;
}

std::atomic<uint64_t> g_mixedFrames{0};

// An open device belongs to whoever opened it (it closes it); the rest is as a fresh process
// has it: volumes full, no listener, nothing ducked, risen or in the background.
const ProcessReset kResetAudio{"audio", [] {
    if (S().open) return;
    S() = State{};
    g_mixedFrames = 0;
}};

// SDL2_mixer keeps its device to itself; it is the one device of ours that plays.
SDL_AudioDeviceID FindMixerDevice() {
    for (SDL_AudioDeviceID id = 1; id < 32; ++id)
        if (SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_PLAYING) return id;
    return 0;
}

void SDLCALL CountMixed(void*, Uint8*, int len) {
    g_mixedFrames.fetch_add(static_cast<uint64_t>(len / S().bytesPerFrame), std::memory_order_relaxed);
}

// Milliseconds of sound mixed since Open: fades and glides follow what is heard.
uint64_t AudioMs() {
    const int rate = S().rate;
    return rate > 0 ? g_mixedFrames.load(std::memory_order_relaxed) * 1000 / static_cast<uint64_t>(rate) : 0;
}

int MixerVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

float Glide(float from, float to, float dt, float seconds) {
    const float step = seconds > 0 ? dt / seconds : 1.0f;
    return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

void ApplyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
}

Mix_Chunk* LoadChunk(const std::string& relative) {
    Mix_Chunk* chunk = Mix_LoadWAV(Resources::PathOf(relative).c_str());
    if (!chunk) Log("audio: cannot load " + relative + ": " + Mix_GetError());
    return chunk;
}

// Holds the mixer between two of its mixing passes: what is done meanwhile is heard from the
// same mixed frame on (a theme and its layer start together; a cue's MixedFrames() is where its
// sound begins, however long the caller is kept from running in between).
class MixerHold {
public:
    MixerHold() : device_(S().open ? S().device : 0) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~MixerHold() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    MixerHold(const MixerHold&) = delete;
    MixerHold& operator=(const MixerHold&) = delete;

private:
    SDL_AudioDeviceID device_;
};

void Notify(std::string_view kind, std::string_view name, float gain) {
    if (S().listener) S().listener(kind, name, gain);
}

// The mixer's own calls take its lock: a frame only makes them for what changed.
void SetChannelVolume(int channel, int volume) {
    int& applied = S().appliedVolume[channel];
    if (applied == volume) return;
    applied = volume;
    Mix_Volume(channel, volume);
}

void ApplyMusicVolume() {
    State& s = S();
    const float level = kMusicHeadroom * s.musicVolume * s.duck * s.themeFade;
    const int music = MixerVolume(level);
    if (music != s.appliedMusicVolume) {
        s.appliedMusicVolume = music;
        Mix_VolumeMusic(music);
    }
    SetChannelVolume(kRiseChannel, MixerVolume(level * s.rise));
}

void ApplyEffectVolumes() {
    State& s = S();
    for (int ch = kFirstEffectChannel; ch < kChannels; ++ch)
        SetChannelVolume(ch, MixerVolume(kEffectsHeadroom * s.channelGain[ch] * s.effectsVolume));
    for (int i = 0; i < kLoopChannels; ++i)
        SetChannelVolume(kFirstLoopChannel + i, MixerVolume(kEffectsHeadroom * s.loops[i].level * s.effectsVolume));
}

// Starts the theme and its rising layer in the same mixing pass, so that they stay together.
void StartTheme(const std::string& name) {
    State& s = S();
    auto it = s.themes.find(name);
    if (it == s.themes.end()) return;
    Theme& theme = it->second;
    if (!theme.music) {
        theme.music = Mix_LoadMUS(Resources::PathOf("sounds/music/" + name + ".ogg").c_str());
        if (!theme.music) {
            Log("audio: cannot load sounds/music/" + name + ".ogg: " + Mix_GetError());
            s.unloadedTheme = name;
            return;
        }
    }
    s.unloadedTheme.clear();
    s.currentTheme = name;
    s.themeFade = 1.0f;
    s.rise = std::min(s.rise, s.riseTarget);
    ApplyMusicVolume();
    const MixerHold hold;
    Mix_PlayMusic(theme.music, -1);
    if (theme.rise) Mix_PlayChannel(kRiseChannel, theme.rise, -1);
    else Mix_HaltChannel(kRiseChannel);
}

void HaltTheme() {
    {
        const MixerHold hold;
        Mix_HaltMusic();
        Mix_HaltChannel(kRiseChannel);
    }
    S().currentTheme.clear();
}

void LoadSoundSet() {
    State& s = S();
    std::string error;
    const auto set = Resources::LoadJson("sounds/sounds", &error);
    if (!set) {
        Log("audio: no sound set (" + error + ")");
        return;
    }
    const nlohmann::json effects = set->value("effects", nlohmann::json::object());
    const nlohmann::json music = set->value("music", nlohmann::json::object());
    // Loads what is not loaded yet, so that it can run again when more files arrive.
    for (const auto& [name, spec] : effects.items()) {
        if (s.effects.count(name)) continue;
        Effect e;
        e.chunk = LoadChunk("sounds/effects/" + name + ".ogg");
        if (!e.chunk) continue;
        e.cap = std::max(1, spec.value("cap", 3));
        e.loop = spec.value("loop", false);
        s.effects.emplace(name, e);
    }
    for (const auto& [name, spec] : music.items()) {
        Theme& theme = s.themes[name];  // the stream itself opens when the theme first plays
        const std::string rise = spec.value("rise", "");
        if (!rise.empty() && !theme.rise) theme.rise = LoadChunk("sounds/music/" + rise + ".ogg");
    }
}

int FreeLoopSlot(std::string_view name) {
    State& s = S();
    for (int i = 0; i < kLoopChannels; ++i)
        if (s.loops[i].name == name) return i;
    for (int i = 0; i < kLoopChannels; ++i)
        if (s.loops[i].name.empty()) return i;
    return -1;
}

// Without a device the listener still hears a loop start: at a level above 0 after one of 0 (or
// its first), as no mixer plays it on to fall silent.
void HearSilentLoop(std::string_view name, float gain) {
    State& s = S();
    const int slot = FreeLoopSlot(name);
    if (slot < 0) return;
    LoopVoice& v = s.loops[slot];
    if (gain <= 0.0f) {
        v = LoopVoice{};
    } else if (!v.running && !s.background) {
        Notify("loop", name, gain);
        v.name = std::string(name);
        v.running = true;
    }
}

void UpdateLoops(float dt, uint64_t now) {
    State& s = S();
    for (int i = 0; i < kLoopChannels; ++i) {
        LoopVoice& v = s.loops[i];
        if (v.name.empty()) continue;
        const int ch = kFirstLoopChannel + i;
        v.level = Glide(v.level, v.target, dt, v.target > v.level ? kLoopRiseSeconds : kLoopFallSeconds);
        // While the mixer fades the start in it sets the volume itself, and when done it puts
        // back the one the loop started with: ours is told again the first frame after.
        if (v.fadingIn && Mix_FadingChannel(ch) == MIX_NO_FADING) {
            v.fadingIn = false;
            s.appliedVolume[ch] = -1;
        }
        if (!v.fadingIn) SetChannelVolume(ch, MixerVolume(kEffectsHeadroom * v.level * s.effectsVolume));
        if (std::abs(v.pan - v.appliedPan) > 0.02f) {
            v.appliedPan = v.pan;
            ApplyPan(ch, v.pan);
        }
        if (v.level > 0.0f || v.target > 0.0f) {
            v.silentSinceMs = now;
        } else if (now - v.silentSinceMs > kLoopIdleMs) {
            Mix_HaltChannel(ch);
            v = LoopVoice{};
        }
    }
}

void UpdateMusic(float dt) {
    State& s = S();
    s.duck = Glide(s.duck, s.ducked ? kDuckedLevel : 1.0f, dt, kDuckSeconds / (1.0f - kDuckedLevel));
    s.rise = Glide(s.rise, s.riseTarget, dt, kRiseSeconds);
    if (s.themeFadingOut) {
        s.themeFade = Glide(s.themeFade, 0.0f, dt, kThemeFadeSeconds);
        if (s.themeFade <= 0.0f) {
            s.themeFadingOut = false;
            HaltTheme();
            const std::string next = std::exchange(s.pendingTheme, std::string());
            if (!next.empty()) StartTheme(next);
        }
    }
    ApplyMusicVolume();
}

}  // namespace

bool Open() {
    State& s = S();
    if (s.open) return true;
    g_mixedFrames = 0;  // each opening counts from 0, also one that finds no device
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log(std::string("audio: no audio device (") + SDL_GetError() + "); the game plays silent");
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log(std::string("audio: no audio device (") + Mix_GetError() + "); the game plays silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    s.rate = frequency;
    s.device = FindMixerDevice();
    s.bytesPerFrame = std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    Mix_SetPostMix(CountMixed, nullptr);
    Mix_AllocateChannels(kChannels);
    std::fill(std::begin(s.appliedVolume), std::end(s.appliedVolume), -1);
    s.appliedMusicVolume = -1;
    Mix_ReserveChannels(kFirstEffectChannel);
    Mix_GroupChannels(kFirstEffectChannel, kChannels - 1, kEffectGroup);
    s.open = true;
    s.lastUpdateMs = AudioMs();
    LoadSoundSet();
    ApplyMusicVolume();
    ApplyEffectVolumes();
    return true;
}

void Close() {
    State& s = S();
    if (!s.open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, e] : s.effects) Mix_FreeChunk(e.chunk);
    for (auto& [name, t] : s.themes) {
        if (t.music) Mix_FreeMusic(t.music);
        if (t.rise) Mix_FreeChunk(t.rise);
    }
    // The clock counts to the device's last pass: all it played once the count began is counted.
    Mix_CloseAudio();
    Mix_SetPostMix(nullptr, nullptr);
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Volumes and the listener belong to the player and the game, not to the device.
    State fresh;
    fresh.musicVolume = s.musicVolume;
    fresh.effectsVolume = s.effectsVolume;
    fresh.listener = std::move(s.listener);
    s = std::move(fresh);
}

bool IsOpen() { return S().open; }

void PlayEffect(std::string_view name, float gain, float pan) {
    const MixerHold hold;
    Notify("effect", name, gain);
    State& s = S();
    if (!s.open || s.background) return;
    auto it = s.effects.find(name);
    if (it == s.effects.end() || it->second.loop) return;
    Effect& e = it->second;
    const uint64_t now = AudioMs();
    if (e.started && now - e.lastStartMs < kRetriggerMs) return;
    if (PlayingCount(name) >= e.cap) return;
    int ch = -1;
    for (int c = kFirstEffectChannel; c < kChannels && ch < 0; ++c)
        if (!Mix_Playing(c)) ch = c;
    if (ch < 0) {
        // Every channel sounds: the oldest effect gives way to the new one.
        ch = Mix_GroupOldest(kEffectGroup);
        if (ch < 0) return;
        Mix_HaltChannel(ch);
    }
    s.channelGain[ch] = std::clamp(gain, 0.0f, 1.0f);
    SetChannelVolume(ch, MixerVolume(kEffectsHeadroom * s.channelGain[ch] * s.effectsVolume));
    ApplyPan(ch, pan);
    if (Mix_PlayChannel(ch, e.chunk, 0) >= 0) {
        e.started = true;
        e.lastStartMs = now;
    }
}

void SetLoopLevel(std::string_view name, float gain, float pan) {
    State& s = S();
    if (!s.open) {
        HearSilentLoop(name, gain);
        return;
    }
    auto it = s.effects.find(name);
    if (it == s.effects.end() || !it->second.loop) return;
    const int slot = FreeLoopSlot(name);
    if (slot < 0) return;
    LoopVoice& v = s.loops[slot];
    v.target = std::clamp(gain, 0.0f, 1.0f);
    v.pan = pan;
    if (!v.running && v.target > 0.0f && !s.background) {
        const MixerHold hold;
        Notify("loop", name, gain);
        v.name = std::string(name);
        v.running = true;
        // It starts at its level, faded in by the mixer itself: heard at once even when the
        // next frames are late.
        v.level = v.target;
        v.silentSinceMs = AudioMs();
        const int ch = kFirstLoopChannel + slot;
        SetChannelVolume(ch, MixerVolume(kEffectsHeadroom * v.level * s.effectsVolume));
        v.appliedPan = v.pan;
        ApplyPan(ch, v.pan);
        v.fadingIn = Mix_FadeInChannel(ch, it->second.chunk, -1, kLoopFadeInMs) >= 0;
    }
}

int PlayingCount(std::string_view name) {
    State& s = S();
    if (!s.open) return 0;
    auto it = s.effects.find(name);
    if (it == s.effects.end()) return 0;
    int count = 0;
    for (int ch = kFirstLoopChannel; ch < kChannels; ++ch)
        if (Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk) ++count;
    return count;
}

void PlayMusic(std::string_view name) {
    Notify("music", name, 1.0f);
    State& s = S();
    if (!s.open) return;
    if (s.themeFadingOut) {
        // A theme change is under way: the newest request wins, and a return to the old theme
        // simply brings it back up.
        if (name == s.currentTheme) {
            s.themeFadingOut = false;
            s.pendingTheme.clear();
        } else {
            s.pendingTheme = std::string(name);
        }
        return;
    }
    if (name == s.currentTheme && Mix_PlayingMusic()) return;
    if (!s.currentTheme.empty() && Mix_PlayingMusic()) {
        s.themeFadingOut = true;
        s.pendingTheme = std::string(name);
        return;
    }
    StartTheme(std::string(name));
}

void StopMusic() {
    State& s = S();
    if (!s.open || s.currentTheme.empty()) return;
    s.themeFadingOut = true;
    s.pendingTheme.clear();
}

const std::string& CurrentMusic() {
    State& s = S();
    return s.themeFadingOut && !s.pendingTheme.empty() ? s.pendingTheme : s.currentTheme;
}

void SetMusicRise(float level) { S().riseTarget = std::clamp(level, 0.0f, 1.0f); }

void SetMusicDucked(bool ducked) { S().ducked = ducked; }

void SetMusicVolume(float volume) {
    S().musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (S().open) ApplyMusicVolume();
}

void SetEffectsVolume(float volume) {
    S().effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (S().open) ApplyEffectVolumes();
}

float MusicVolume() { return S().musicVolume; }
float EffectsVolume() { return S().effectsVolume; }

void TakeNewFiles() {
    State& s = S();
    if (!s.open) return;
    LoadSoundSet();
    if (!s.unloadedTheme.empty() && s.currentTheme.empty() && !s.themeFadingOut) StartTheme(std::string(s.unloadedTheme));
}

void SetInBackground(bool background) {
    State& s = S();
    if (s.background == background) return;
    s.background = background;
    if (!s.open) return;
    const MixerHold hold;
    if (background) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

void Update() {
    State& s = S();
    if (!s.open) return;
    const uint64_t now = AudioMs();
    const float dt = std::min(0.1f, static_cast<float>(now - s.lastUpdateMs) / 1000.0f);
    s.lastUpdateMs = now;
    if (s.background) return;
    UpdateMusic(dt);
    UpdateLoops(dt, now);
}

uint64_t MixedFrames() { return g_mixedFrames.load(std::memory_order_relaxed); }

int SampleRate() { return S().rate; }

void SetCueListener(CueListener listener) { S().listener = std::move(listener); }

}  // namespace engine::Audio
