/*
 * Stores strictness as its name and quick cast as 1 or 0, falling back to defaults when reading.
 */
#include "gesture/cast_settings.h"

#include <string>

#include "engine/platform/prefs.h"

namespace Arcwyn::Gestures {

Strictness SavedStrictness() {
    return StrictnessNamed(engine::Prefs::GetString(kStrictnessKey)).value_or(kDefaultStrictness);
}

void SaveStrictness(Strictness strictness) {
    engine::Prefs::SetString(kStrictnessKey, std::string(StrictnessName(strictness)));
}

// Any stored number other than 1 reads as off.
bool QuickCastOn() { return engine::Prefs::GetInt(kQuickCastKey, 0) == 1; }

void SetQuickCast(bool on) { engine::Prefs::SetInt(kQuickCastKey, on ? 1 : 0); }

}  // namespace Arcwyn::Gestures
