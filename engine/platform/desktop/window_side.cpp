/*
 * Desktop answers to the window questions: resizable, high-density, with focus told by window
 * events, so the listeners passed in are dropped.
 */
#include "engine/platform/window_side.h"

#include <SDL.h>

#include <chrono>

#include "engine/platform/application.h"

namespace engine::window_side {

uint32_t WindowFlags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }

bool KeepsPictureSize() { return false; }

// The on-screen keyboard follows input focus on touch devices.
void ShowKeyboard(bool shown) {
    if (!Application::isMobilePlatform()) return;
    if (shown) SDL_StartTextInput();
    else SDL_StopTextInput();
}

// The steady clock never jumps with the system time, but its starting point is arbitrary: only
// differences between two readings mean anything.
double FrameClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SetShownListener(std::function<void(bool)>) {}

void SetFocusListener(std::function<void(bool)>) {}
bool WindowEventsTellFocus() { return true; }

void SetPictureSizeListener(std::function<void(int, int)>) {}

}  // namespace engine::window_side
