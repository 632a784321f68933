#pragma once
// The settings the player changes in the fight's pause panel, each kept in the preferences under
// its key. A setting is a small constant record declared here once; code reads it with Get() where
// it matters, so a change applies at once. OnSettingChanged tells listeners (sound volumes) the key
// that changed.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/multicast.h"
#include "gesture/acceptance.h"

namespace Arcwyn::Settings {

// On or off.
struct Switch {
    const char* key;
    bool fallback;  // until the player chooses

    bool Get() const;
    void Set(bool on) const;
};

// One of a few named choices, kept as the choice's index.
struct Choice {
    const char* key;
    std::span<const char* const> names;
    int fallback;

    // Within the choices whatever the preferences file holds.
    int Get() const;
    void Set(int index) const;
    std::string_view Name() const { return names[static_cast<size_t>(Get())]; }
};

// A level from 0 to 100 (a volume), changed in steps.
struct Level {
    const char* key;
    int fallback;
    int step = 10;

    int Get() const;
    void Set(int value) const;  // kept within 0..100
};

// Raised with the key after every change made through Set.
engine::Multicast<std::string_view>& OnSettingChanged();

// The badges over the enemies show the shape of the quick spell that beats them.
inline constexpr Switch kShapeHints{"shape_hints", true};

// How closely a drawing must match a shape to cast: "strict", "normal" or "relaxed".
inline constexpr Choice kMatching{"matching", Gestures::kStrictnessNames, static_cast<int>(Gestures::kDefaultStrictness)};
inline Gestures::Strictness Matching() { return static_cast<Gestures::Strictness>(kMatching.Get()); }

// A drawing casts by itself a moment after its last stroke lifts.
inline constexpr Switch kQuickCast{"quick_cast", false};
// The fight's controls mirrored for the left hand: CAST at the left, pause and the talent control
// in the top left corner, health and score at the top right.
inline constexpr Switch kLeftHanded{"left_handed", false};

// The sound: music and effects volumes in percent, and vibration on a cast or a hit.
inline constexpr Level kMusicVolume{"MusicVolume", 70};
inline constexpr Level kEffectsVolume{"EffectsVolume", 100};
inline constexpr Switch kVibration{"Vibration", true};

}  // namespace Arcwyn::Settings
