/*
 * Gates vibration requests by the enabled flag, then sends them to the installed vibrator or,
 * without one, to the opened device. Open and Close pair through g_opened, so repeated calls are
 * harmless.
 */
#include "engine/platform/haptics.h"

#include <algorithm>

#include "engine/core/process_state.h"
#include "engine/platform/haptics_device.h"

namespace engine::Haptics {

namespace {
bool g_enabled = true;
bool g_opened = false;
Vibrator g_vibrator;
}  // namespace

namespace {
// Close runs first, while g_opened still tells whether there is a device to release.
const ProcessReset kResetHaptics{"haptics", [] {
    Close();
    g_enabled = true;
    g_vibrator = nullptr;
}};
}  // namespace

void Open() {
    if (g_opened) return;
    g_opened = true;
    haptics_device::Open();
}

void Close() {
    if (!g_opened) return;
    haptics_device::Close();
    g_opened = false;
}

void Vibrate(int milliseconds, float strength) {
    if (!g_enabled || milliseconds <= 0) return;
    strength = std::clamp(strength, 0.0f, 1.0f);
    if (g_vibrator) g_vibrator(milliseconds, strength);
    else if (g_opened) haptics_device::Rumble(milliseconds, strength);
}

void SetEnabled(bool on) {
    g_enabled = on;
    // Cuts off a rumble already playing, since the flag only blocks new ones.
    if (!on) haptics_device::Stop();
}

bool IsEnabled() { return g_enabled; }

void SetVibrator(Vibrator vibrator) { g_vibrator = std::move(vibrator); }

}  // namespace engine::Haptics
