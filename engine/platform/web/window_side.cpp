#include "engine/platform/window_side.h"

#include <emscripten.h>

#include <utility>

namespace engine::window_side {

namespace {
std::function<void(bool)>& ShownListener() {
    static std::function<void(bool)> listener;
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

}  // namespace engine::window_side

// The page hidden (another tab or app in front, the screen off, the page being left) or shown
// again: the browser's background and foreground. page.js calls it from the page's own events,
// which come even when no frame will follow.
extern "C" EMSCRIPTEN_KEEPALIVE void arcwyn_page_shown(int shown) {
    if (const auto& listener = engine::window_side::ShownListener()) listener(shown != 0);
}
