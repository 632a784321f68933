/*
 * Renders into an SDL surface in memory and hands the result out as an image. The constructor sets
 * up surface and renderer, and EndFrame marks the converted copy out of date. Frame() then
 * refreshes that copy once, on the first read after each finished frame.
 */
#include "engine/render/offscreen_backend.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

OffscreenBackend::OffscreenBackend(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log(std::string("cannot make an offscreen surface: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) {
        Log(std::string("cannot make the software renderer: ") + SDL_GetError());
        return;
    }
    UseRenderer(r);
}

OffscreenBackend::~OffscreenBackend() {
    // Textures belong to the renderer and the renderer draws into the surface, so they are torn
    // down in that order.
    ReleaseTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenBackend::EndFrame() {
    if (!renderer_) return;
    SDL_RenderPresent(renderer_);
    frameReady_ = true;
    stale_ = true;
    PurgeTextures();
}

const Image2D& OffscreenBackend::Frame() const {
    // Converted on demand: most frames are never looked at.
    if (!stale_) return frame_;
    // stale_ is set only by EndFrame, which needs a renderer, so surface_ exists here. After a
    // failed setup the early return above hands back the empty image.
    if (frame_.width() != width_ || frame_.height() != height_) frame_ = Image2D(width_, height_);
    SDL_LockSurface(surface_);
    SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_ARGB8888, surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_RGBA32,
                      frame_.pixels().data(), width_ * 4);
    SDL_UnlockSurface(surface_);
    // A frame on screen is opaque whatever the clear colour's alpha was.
    for (size_t i = 3; i < frame_.pixels().size(); i += 4) frame_.pixels()[i] = 255;
    stale_ = false;
    return frame_;
}

bool OffscreenBackend::ReadFrame(Image2D& out) {
    if (!frameReady_) return false;
    out = Frame();
    return true;
}

}  // namespace engine
