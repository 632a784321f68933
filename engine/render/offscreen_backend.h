#pragma once
// Draws into memory with SDL's software renderer; no display needed. The finished frame can
// be read back or written as a PNG.
#include <string>

#include "engine/render/image.h"
#include "engine/render/sdl_backend.h"

struct SDL_Surface;

namespace engine {

class OffscreenBackend final : public SdlBackend {
public:
    OffscreenBackend(int width = 1280, int height = 720);
    ~OffscreenBackend() override;

    bool ok() const { return renderer_ != nullptr; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    void EndFrame() override;
    bool ReadFrame(Image2D& out) override;
    // The colour of one pixel of the last frame (origin top-left).
    Color PixelAt(int x, int y) const { return Frame().GetPixel(x, y); }
    bool SavePng(const std::string& path, std::string* error = nullptr) const { return Frame().SavePng(path, error); }

private:
    int width_, height_;
    const Image2D& Frame() const;
    SDL_Surface* surface_ = nullptr;
    bool frameReady_ = false;
    mutable bool stale_ = false;
    mutable Image2D frame_;
};

}  // namespace engine
