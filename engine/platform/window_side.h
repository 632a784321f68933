#pragma once
// What the game's window does differently on each platform (platform/desktop/window_side.cpp,
// platform/web/window_side.cpp); the window itself is engine/render/window_backend.h.
//
// On the desktop the window is the system's: resizable, high-DPI aware, its picture as many
// pixels as the window has, the on-screen keyboard SDL's (phones only), the background and
// foreground told by the window's own events. In the browser the window is the page's canvas:
// the picture keeps the size the game asked for in game pixels (the page scales the canvas to
// the screen), the canvas may hold fewer pixels than the picture (the render scale, chosen from
// the time between drawn frames), the keyboard is the page's text field, and the page tells when
// it is hidden or shown again, and when the player looks away (the page lost the focus, the phone
// is held upright) or back.
#include <cstdint>
#include <functional>

namespace engine::window_side {

// SDL_CreateWindow's flags for the game's window.
uint32_t WindowFlags();

// True where the picture keeps the asked size in game pixels and the renderer scales it to the
// output's pixels, which the render scale may make fewer (the browser's canvas); false where the
// picture is the output's own pixels and every one is drawn (the desktop).
bool KeepsPictureSize();

// Shows (true) or hides the on-screen keyboard for typing into the game.
void ShowKeyboard(bool shown);

// Seconds on the clock that paces the drawn frames (the browser's animation frames).
double FrameClockSeconds();

// Hears the page hidden (false: another tab or app in front, the screen off, the page being
// left) or shown again (true), also when no frame will follow; null stops. The desktop has no
// page: the window's own events say it.
void SetShownListener(std::function<void(bool shown)> listener);

// Hears the player look away from the game (false) or back (true) where the page says it; null
// stops. The desktop has no page: the window's focus events say it (WindowEventsTellFocus).
void SetFocusListener(std::function<void(bool focused)> listener);
bool WindowEventsTellFocus();

// Hears the picture size the page asks for, in game pixels (the page fits the canvas to the
// screen's aspect); null stops. The desktop's picture is the window's own pixels.
void SetPictureSizeListener(std::function<void(int width, int height)> listener);

}  // namespace engine::window_side
