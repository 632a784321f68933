#pragma once
// Short vibrations where the device has them: SDL's haptic device (a phone's vibrator, a
// rumbling game pad) or the browser's vibration. Switched off, nothing vibrates.
#include <functional>

namespace engine::Haptics {

// Looks for a device that can rumble; without one Vibrate does nothing.
void Open();
void Close();

// One buzz of `milliseconds` at `strength` (0..1).
void Vibrate(int milliseconds, float strength = 1.0f);
void SetEnabled(bool on);
bool IsEnabled();

// Tests put their own vibrator in place of the device's; null: the device's.
using Vibrator = std::function<void(int milliseconds, float strength)>;
void SetVibrator(Vibrator vibrator);

}  // namespace engine::Haptics
