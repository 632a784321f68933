#pragma once
// The player's drawing settings, kept in the preferences: how strictly a drawing must match a
// shape to cast ("acceptance": "strict", "normal" or "relaxed"; normal when absent or unknown),
// and quick cast ("quickCast": 1 casts a drawing a moment after the last stroke lifts; off when
// absent).
#include "gesture/acceptance.h"

namespace Arcwyn::Gestures {

inline constexpr const char* kStrictnessKey = "acceptance";
inline constexpr const char* kQuickCastKey = "quickCast";

Strictness SavedStrictness();
void SaveStrictness(Strictness strictness);

bool QuickCastOn();
void SetQuickCast(bool on);

}  // namespace Arcwyn::Gestures
