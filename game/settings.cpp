/*
 * Reads settings from the preferences, forcing numbers into range both ways, and sends each write
 * through Store so that listeners hear of it.
 */
#include "game/settings.h"

#include <algorithm>

#include "engine/core/process_state.h"
#include "engine/platform/prefs.h"

namespace Arcwyn::Settings {

namespace {
void Store(const char* key, int value) {
    // Written before the event, so a listener calling Get sees the new value.
    engine::Prefs::SetInt(key, value);
    OnSettingChanged().Raise(key);
}
}  // namespace

engine::Multicast<std::string_view>& OnSettingChanged() {
    // Built on first use, so callers do not depend on static initialisation order.
    static engine::Multicast<std::string_view> event;
    return event;
}

namespace {
const engine::ProcessReset kResetListeners{"setting listeners", [] { OnSettingChanged().Clear(); }};
}  // namespace

bool Switch::Get() const { return engine::Prefs::GetInt(key, fallback ? 1 : 0) != 0; }

void Switch::Set(bool on) const { Store(key, on ? 1 : 0); }

int Choice::Get() const {
    const int last = static_cast<int>(names.size()) - 1;
    // With three names a stored 7 reads as 2; with none, max keeps the upper bound at 0.
    return std::clamp(engine::Prefs::GetInt(key, fallback), 0, std::max(last, 0));
}

void Choice::Set(int index) const { Store(key, std::clamp(index, 0, std::max(static_cast<int>(names.size()) - 1, 0))); }

int Level::Get() const { return std::clamp(engine::Prefs::GetInt(key, fallback), 0, 100); }

void Level::Set(int value) const { Store(key, std::clamp(value, 0, 100)); }

}  // namespace Arcwyn::Settings
