/*
 * Plays short vibrations through one device kept in file-level state. Vibrate filters out disabled
 * or empty requests, then hands the rest to the replacement vibrator if one is set, else to the
 * device, which needs Open first.
 */
#include "engine/platform/haptics.h"

#include <SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::Haptics {

namespace {
bool g_enabled = true;
bool g_opened = false;
#ifndef __EMSCRIPTEN__
SDL_Haptic* g_device = nullptr;
#endif
Vibrator g_vibrator;

void DeviceVibrate(int milliseconds, float strength) {
#ifdef __EMSCRIPTEN__
    (void)strength;
    EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, milliseconds);
#else
    if (g_device) SDL_HapticRumblePlay(g_device, strength, static_cast<Uint32>(milliseconds));
#endif
}
}  // namespace

void Open() {
    if (g_opened) return;
    // Set before the search, so a machine without a device is not searched again until Close.
    g_opened = true;
#ifndef __EMSCRIPTEN__
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    // Keeps the first device that can rumble and closes the others it tried.
    for (int i = 0; i < SDL_NumHaptics() && !g_device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) g_device = h;
        else if (h) SDL_HapticClose(h);
    }
#endif
}

void Close() {
    if (!g_opened) return;
#ifndef __EMSCRIPTEN__
    if (g_device) SDL_HapticClose(g_device);
    g_device = nullptr;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
#endif
    g_opened = false;
}

void Vibrate(int milliseconds, float strength) {
    if (!g_enabled || milliseconds <= 0) return;
    // A replacement vibrator also receives the clamped strength, and it works without Open.
    strength = std::clamp(strength, 0.0f, 1.0f);
    if (g_vibrator) g_vibrator(milliseconds, strength);
    else if (g_opened) DeviceVibrate(milliseconds, strength);
}

void SetEnabled(bool on) {
    g_enabled = on;
#ifndef __EMSCRIPTEN__
    // Cuts short a buzz that is already running, not just later ones.
    if (!on && g_device) SDL_HapticRumbleStop(g_device);
#endif
}

bool IsEnabled() { return g_enabled; }

void SetVibrator(Vibrator vibrator) { g_vibrator = std::move(vibrator); }

}  // namespace engine::Haptics
