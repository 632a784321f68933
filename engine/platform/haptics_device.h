#pragma once
// The device engine/platform/haptics.h vibrates: SDL's haptic device on the desktop (a phone's
// vibrator, a rumbling game pad; platform/desktop/haptics_device.cpp), the browser's
// navigator.vibrate (platform/web/haptics_device.cpp).
namespace engine::haptics_device {

// Looks for a device that can rumble; without one Rumble does nothing.
void Open();
void Close();
// One buzz of `milliseconds` at `strength` (0..1), where the device can.
void Rumble(int milliseconds, float strength);
// Ends a buzz under way, where the device can.
void Stop();

}  // namespace engine::haptics_device
