#pragma once
// The game window: resizable, landscape 1280 x 720 by default, high-DPI aware, drawn with the
// SDL renderer (accelerated where there is one, software otherwise, so it also runs under
// Xvfb). PumpEvents hands input to Input, pause notifications to the world and window size
// changes to Screen; F11 or Alt+Enter toggles the whole screen. What differs by platform is in
// engine/platform/window_side.h. In the browser the picture keeps
// 1280 x 720 game pixels (the page scales the canvas to the screen), and a hidden page pauses the
// game. The browser's canvas may hold fewer pixels than the picture (the render scale): the game
// draws and reads touches in the picture's pixels as always, and the renderer scales the drawing
// down to the canvas, so a device that cannot fill every pixel in time keeps its pace.
#include <memory>
#include <optional>
#include <string>

#include "engine/input/sdl_input.h"
#include "engine/render/dynamic_resolution.h"
#include "engine/render/image.h"
#include "engine/render/sdl_backend.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class World;

class WindowBackend final : public SdlBackend {
public:
    // Opens the window; check ok() (error() says why not).
    WindowBackend(const std::string& title, int width = 1280, int height = 720);
    ~WindowBackend() override;

    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const override { return pixelWidth_; }
    int height() const override { return pixelHeight_; }
    void EndFrame() override;
    bool ReadFrame(Image2D& out) override;
    // Keeps a copy of every frame so the last one can be saved (screenshots).
    void SetCaptureFrames(bool capture) { capture_ = capture; }
    // False once the window has been closed.
    bool PumpEvents(World& world);
    bool closed() const { return closed_; }
    const char* rendererName() const;
    SDL_Window* sdlWindow() const { return window_; }

    // The browser draws the picture at `fixed` times its pixels (0.25 to 1), or with nothing
    // chooses the scale as frames go (DynamicResolution); the desktop draws every pixel.
    void UseRenderScale(std::optional<float> fixed);
    float renderScale() const { return renderScale_; }

    void ToggleFullscreen();
    // Tells the world the application went to the background (true) or came back (false), once
    // per change.
    void SetPaused(bool paused);
    // Tells the world the player looked away (false) or back (true), once per change.
    void SetFocused(bool focused);
    // The browser's picture takes another size in game pixels (a phone turned, the page
    // resized); the desktop's picture is the window's own pixels.
    void SetPictureSize(int width, int height);

private:
    void UpdateSize();
    void ApplyRenderScale(float scale);
    void ForwardInput(const SDL_Event& event);
    SDL_Window* window_ = nullptr;
    SdlInput input_;
    std::string error_;
    int pixelWidth_ = 0, pixelHeight_ = 0;    // the picture, in game pixels
    int outputWidth_ = 0, outputHeight_ = 0;  // the renderer's own pixels
    int pictureWidth_, pictureHeight_;        // the browser's picture (the window's asked size)
    float renderScale_ = 1.0f;
    // The render scale where the picture keeps its size (the browser), chosen as frames go.
    DynamicResolution resolution_;
    double lastPresent_ = 0;  // seconds, window_side::FrameClockSeconds
    bool capture_ = false;
    bool closed_ = false;
    bool paused_ = false;
    bool focused_ = true;
    World* world_ = nullptr;  // the world the events are pumped for
    Image2D lastFrame_;
};

}  // namespace engine
