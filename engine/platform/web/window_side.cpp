#include "engine/platform/window_side.h"

#include <emscripten.h>

#include <utility>

namespace engine::window_side {

namespace {
std::function<void(bool)>& ShownListener() {
    static std::function<void(bool)> listener;
    return listener;
}
std::function<void(bool)>& FocusListener() {
    static std::function<void(bool)> listener;
    return listener;
}
std::function<void(int, int)>& PictureSizeListener() {
    static std::function<void(int, int)> listener;
    return listener;
}
}  // namespace

// The page's own size follows the screen; the canvas does not.
uint32_t WindowFlags() { return 0; }

bool KeepsPictureSize() { return true; }

// The page keeps a text field of its own focused while the game wants text, which brings up the
// phone's keyboard and hands its text to the game (page_bridge.cpp).
void ShowKeyboard(bool shown) {
    EM_ASM({ if (Module["arcwynKeyboard"]) Module["arcwynKeyboard"]($0); }, shown);
}

double FrameClockSeconds() { return emscripten_get_now() / 1000.0; }

void SetShownListener(std::function<void(bool)> listener) { ShownListener() = std::move(listener); }

void SetFocusListener(std::function<void(bool)> listener) { FocusListener() = std::move(listener); }
// The page says it (arcwyn_page_focused), for the phone held upright as well as the focus.
bool WindowEventsTellFocus() { return false; }

void SetPictureSizeListener(std::function<void(int, int)> listener) { PictureSizeListener() = std::move(listener); }

}  // namespace engine::window_side

// The page hidden (another tab or app in front, the screen off, the page being left) or shown
// again: the browser's background and foreground. page.js calls it from the page's own events,
// which come even when no frame will follow.
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_page_shown(int shown) {
    if (const auto& listener = engine::window_side::ShownListener()) listener(shown != 0);
}

// The player looks at the game (1: the page has the focus and the phone is held sideways) or
// away from it (0). page.js calls it from the page's own events.
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_page_focused(int focused) {
    if (const auto& listener = engine::window_side::FocusListener()) listener(focused != 0);
}

// The picture's size in game pixels for the screen's aspect (page.js: 720 high, as wide as the
// screen between 16:9 and 21:9), after the phone turned or the window changed.
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_picture_size(int width, int height) {
    if (const auto& listener = engine::window_side::PictureSizeListener()) listener(width, height);
}
