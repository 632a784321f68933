/*
 * Owns the SDL window and its renderer, and links them to the world and the input queue.
 * PumpEvents drains SDL's events into pause, focus, size and input changes; EndFrame takes a
 * capture if wanted, presents, and drops textures of vanished sprites. The picture size the game
 * works in is kept apart from the renderer's output size. Where the platform keeps the picture
 * size, frame times choose a render scale that changes only the output.
 */
#include "engine/render/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/platform/window_side.h"
#include "engine/render/screen.h"

namespace engine {

namespace {

// The level of DynamicResolution the page's frames last settled at.
constexpr const char* kRenderScalePref = "render_scale_level";

}  // namespace

// Each failing step leaves its message in error_ and returns, so window_ or renderer_ can stay
// null; the listeners are set only once both exist.
WindowBackend::WindowBackend(const std::string& title, int width, int height)
    : pictureWidth_(width), pictureHeight_(height) {
    // A touch must not arrive a second time as a mouse click, nor a click as a touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("cannot start video: ") + SDL_GetError();
        return;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               window_side::WindowFlags());
    if (!window_) {
        error_ = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Without an accelerated renderer the software one is tried, and UseRenderer then turns on
    // rectangle copies for upright quads.
    if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        error_ = std::string("cannot make a renderer: ") + SDL_GetError();
        return;
    }
    UseRenderer(r);
    UpdateSize();
    // The on-screen keyboard follows input focus.
    Input::SetTextInputListener(window_side::ShowKeyboard);
    window_side::SetShownListener([this](bool shown) { SetPaused(!shown); });
    window_side::SetFocusListener([this](bool focused) { SetFocused(focused); });
    window_side::SetPictureSizeListener([this](int w, int h) { SetPictureSize(w, h); });
}

WindowBackend::~WindowBackend() {
    // These listeners capture this, so they are cleared before the things they act on are
    // destroyed.
    window_side::SetShownListener(nullptr);
    window_side::SetFocusListener(nullptr);
    window_side::SetPictureSizeListener(nullptr);
    Input::SetTextInputListener(nullptr);
    // Textures belong to the renderer and the renderer to the window, so they are released in that
    // order, while renderer_ is still valid.
    ReleaseTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* WindowBackend::rendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
    return info.name;
}

void WindowBackend::UpdateSize() {
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    if (window_side::KeepsPictureSize()) {
        // The game keeps the picture's pixels; the renderer scales them to the canvas's.
        pixelWidth_ = pictureWidth_;
        pixelHeight_ = pictureHeight_;
        // A 1280x720 picture on a 960x540 output gets a scale of 0.75 on both axes, so the game's
        // coordinates still span the whole output.
        SDL_RenderSetScale(renderer_, static_cast<float>(outputWidth_) / static_cast<float>(pictureWidth_),
                           static_cast<float>(outputHeight_) / static_cast<float>(pictureHeight_));
    } else {
        pixelWidth_ = outputWidth_;
        pixelHeight_ = outputHeight_;
    }
    Screen::SetSize(pixelWidth_, pixelHeight_);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A 1280 wide window with 2560 output pixels reports 192 dpi. A window width of zero leaves
    // the former dpi in place.
    if (w > 0) Screen::SetDpi(96.0f * static_cast<float>(outputWidth_) / static_cast<float>(w));
}

void WindowBackend::UseRenderScale(std::optional<float> fixed) {
    if (!window_side::KeepsPictureSize()) return;  // every pixel is drawn
    // A phone that needed fewer pixels last time starts there, instead of stuttering down again.
    const int kept = Prefs::GetInt(kRenderScalePref, 0);
    // A negative stored level is raised to 0 first, since the cast to size_t would turn it into a
    // huge number.
    resolution_ = DynamicResolution(fixed, static_cast<size_t>(std::max(kept, 0)));
    ApplyRenderScale(resolution_.scale());
}

void WindowBackend::ApplyRenderScale(float scale) {
    renderScale_ = scale;
    // The scale applies to the full picture size, not to the current window, so repeated changes
    // do not add up: 1280x720 at 0.5 is always 640x360. At least one pixel remains per side.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(pictureWidth_) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(pictureHeight_) * scale)));
    SDL_SetWindowSize(window_, w, h);
    UpdateSize();
    char line[64];
    std::snprintf(line, sizeof line, "render scale: %.2f (%dx%d)", static_cast<double>(scale), outputWidth_, outputHeight_);
    Log(line);
}

void WindowBackend::EndFrame() {
    if (capture_) {
        if (lastFrame_.width() != outputWidth_ || lastFrame_.height() != outputHeight_)
            lastFrame_ = Image2D(outputWidth_, outputHeight_);
        // The pixels are read before presenting, because SDL does not promise the back buffer's
        // contents afterwards.
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, lastFrame_.pixels().data(), outputWidth_ * 4);
        // Alpha is every fourth byte from index 3; setting it to 255 makes the captured frame
        // opaque whatever blending left there.
        for (size_t i = 3; i < lastFrame_.pixels().size(); i += 4) lastFrame_.pixels()[i] = 255;
    }
    SDL_RenderPresent(renderer_);
    PurgeTextures();
    if (!window_side::KeepsPictureSize()) return;
    // The time between two drawn frames is the time between two of the page's animation frames.
    const double now = window_side::FrameClockSeconds();
    // The first frame has no earlier time to measure from, so it only sets lastPresent_.
    if (lastPresent_ > 0)
        if (const auto scale = resolution_.OnFrame(now - lastPresent_)) {
            ApplyRenderScale(*scale);
            // The level is stored only when it changes, and UseRenderScale reads it back as its
            // starting point.
            Prefs::SetInt(kRenderScalePref, static_cast<int>(resolution_.level()));
        }
    lastPresent_ = now;
}

bool WindowBackend::ReadFrame(Image2D& out) {
    // Without a captured frame there is nothing to copy, and out is left as it was.
    if (lastFrame_.empty()) return false;
    out = lastFrame_;
    return true;
}

void WindowBackend::SetPaused(bool paused) {
    // Minimizing and going to the background can report the same change, so repeats are dropped
    // and the world hears of it once. Before the first PumpEvents there is no world, and the call
    // does not record the state either.
    if (paused == paused_ || !world_) return;
    paused_ = paused;
    world_->NotifyApplicationPause(paused);
}

void WindowBackend::SetPictureSize(int width, int height) {
    // Within the sizes the command line's --size takes.
    constexpr int kLeast = 64, kMost = 8192;
    if (!window_side::KeepsPictureSize() || width < kLeast || height < kLeast || width > kMost || height > kMost) return;
    if (width == pictureWidth_ && height == pictureHeight_) return;
    pictureWidth_ = width;
    pictureHeight_ = height;
    // The current scale carries over to the new picture: 1920x1080 at 0.5 gives a 960x540 window.
    ApplyRenderScale(renderScale_);
}

void WindowBackend::SetFocused(bool focused) {
    if (focused == focused_ || !world_) return;
    focused_ = focused;
    world_->NotifyApplicationFocus(focused);
}

bool WindowBackend::PumpEvents(World& world) {
    // Kept for SetPaused and SetFocused, which listeners may call outside this method, so the
    // world must outlive those calls.
    world_ = &world;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                // Nothing here sets closed_ back, so after a quit event this and later calls
                // return false; the remaining events are still handled.
                closed_ = true;
                break;
            case SDL_RENDER_DEVICE_RESET:
                // The textures went with the device; they are made again from the sprites.
                ReleaseTextures();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                SetPaused(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                SetPaused(false);
                break;
            case SDL_KEYDOWN:
                // F11 or Alt+Enter switch between the window and the whole screen (desktop habit).
                if (!ev.key.repeat && (ev.key.keysym.sym == SDLK_F11 ||
                                       (ev.key.keysym.sym == SDLK_RETURN && (ev.key.keysym.mod & KMOD_ALT)))) {
                    // Key repeats are ruled out above, as holding the key would otherwise switch
                    // back and forth. The key press is not forwarded to the game.
                    ToggleFullscreen();
                    break;
                }
                ForwardInput(ev);
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
                if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) SetPaused(true);
                if (ev.window.event == SDL_WINDOWEVENT_RESTORED) SetPaused(false);
                if (window_side::WindowEventsTellFocus()) {
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocused(false);
                    if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocused(true);
                }
                break;
            default:
                ForwardInput(ev);
        }
    }
    return !closed_;
}

void WindowBackend::ForwardInput(const SDL_Event& ev) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // Event positions come in window units while the game works in picture pixels: a 640 wide
    // window showing a 1280 wide picture needs a factor of 2. A zero size falls back to 1 instead
    // of dividing by zero.
    const Vec2 scale{w > 0 ? static_cast<float>(pixelWidth_) / static_cast<float>(w) : 1.0f,
                     h > 0 ? static_cast<float>(pixelHeight_) / static_cast<float>(h) : 1.0f};
    if (auto e = input_.Translate(ev, scale, {static_cast<float>(pixelWidth_), static_cast<float>(pixelHeight_)}))
        Input::Feed(std::move(*e));
}

void WindowBackend::ToggleFullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Sizes are refreshed at once, so Screen is brought up to date without waiting for the size
    // event.
    UpdateSize();
}

}  // namespace engine
