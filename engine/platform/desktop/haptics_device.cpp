/*
 * Drives one rumble device through SDL: Open keeps the first that supports and initialises rumble,
 * closing the others it tried. With none found the pointer stays null, and Rumble and Stop do
 * nothing; Close clears it so that Open can search again.
 */
#include "engine/platform/haptics_device.h"

#include <SDL.h>

namespace engine::haptics_device {

namespace {
SDL_Haptic* g_device = nullptr;
}  // namespace

void Open() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    for (int i = 0; i < SDL_NumHaptics() && !g_device; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) g_device = h;
        else if (h) SDL_HapticClose(h);
    }
}

void Close() {
    if (g_device) SDL_HapticClose(g_device);
    g_device = nullptr;
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void Rumble(int milliseconds, float strength) {
    if (g_device) SDL_HapticRumblePlay(g_device, strength, static_cast<Uint32>(milliseconds));
}

void Stop() {
    if (g_device) SDL_HapticRumbleStop(g_device);
}

}  // namespace engine::haptics_device
