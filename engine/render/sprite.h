#pragma once
// A sprite: an image kept as CPU pixels with its size in world units (pixels per unit) and a
// pivot. Its pixels are made when first asked for (image()): a file is decoded, a painting is
// painted, when the sprite is first drawn, so a run that never draws it (headless) never pays
// for it; its size is known from the start (a PNG file's header). Backends make their GPU
// textures from it when it is first drawn. Sprites are shared by std::shared_ptr; Load caches
// them by file for the whole run.
#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace engine {

// The edges of a sprite, in its pixels, that a sliced UI image keeps at their size while the
// middle stretches (frames and panels of any size from one picture).
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Sprite : public std::enable_shared_from_this<Sprite> {
public:
    // Loads "<resources>/<path>" (e.g. "sprites/fireball.png", or "sprites/fireball"); the same
    // path gives the same sprite. Null (and a log line naming the path) when the file is
    // missing or no PNG; a file whose pixels turn out damaged when they are decoded logs that
    // line then and shows nothing.
    static std::shared_ptr<Sprite> Load(const std::string& path, float pixelsPerUnit = 100.0f);
    // A PNG file by its whole path, not cached; `error` says why there is none.
    static std::shared_ptr<Sprite> FromPngFile(const std::string& file, float pixelsPerUnit, Vec2 pivot,
                                               std::string* error = nullptr);
    // Pixels of `width` x `height` that `paint` makes the first time they are asked for.
    static std::shared_ptr<Sprite> Painted(int width, int height, std::function<Image2D()> paint,
                                           float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});
    // A sprite from pixels made in code (generated art, rendered text).
    static std::shared_ptr<Sprite> FromImage(Image2D image, float pixelsPerUnit = 100.0f,
                                             Vec2 pivot = {0.5f, 0.5f});
    // A part of an image (a frame of a sheet); `x, y` from the top-left, in pixels.
    static std::shared_ptr<Sprite> Region(const Image2D& sheet, int x, int y, int width, int height,
                                          float pixelsPerUnit = 100.0f, Vec2 pivot = {0.5f, 0.5f});
    static void ClearCache();

    Sprite(Image2D image, float pixelsPerUnit, Vec2 pivot);

    // The pixels, made now if they never were.
    const Image2D& image() const;
    bool pixelsMade() const { return !paint_; }
    int width() const { return width_; }
    int height() const { return height_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Pivot as a fraction of the size, from the bottom-left corner.
    Vec2 pivot() const { return pivot_; }
    // Size in world units.
    Vec2 size() const { return {width() / pixelsPerUnit_, height() / pixelsPerUnit_}; }
    const std::string& path() const { return path_; }
    // Unique for the run; texture caches key on it.
    uint64_t id() const { return id_; }
    const SpriteBorder& border() const { return border_; }
    void SetBorder(SpriteBorder border) { border_ = border; }

private:
    mutable Image2D image_;
    mutable std::function<Image2D()> paint_;  // set until the pixels are made
    int width_ = 0, height_ = 0;
    float pixelsPerUnit_;
    Vec2 pivot_;
    std::string path_;
    uint64_t id_;
    SpriteBorder border_;
};

using SpritePtr = std::shared_ptr<Sprite>;

class StateDigest;
// Which sprite is shown: its file and size (nothing for none).
void DigestSprite(StateDigest& digest, const SpritePtr& sprite);

}  // namespace engine
