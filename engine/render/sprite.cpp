/*
 * Builds sprites whose pixels may come later than their size. Load resolves a resource path, asks
 * the cache, and on a miss goes through FromPngFile, which reads the PNG header, and Painted,
 * which stores a function for the pixels. The first image() call runs that function; FromImage and
 * Region supply their pixels at once.
 */
#include "engine/render/sprite.h"

#include <algorithm>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/state_digest.h"
#include "engine/platform/resources.h"

namespace engine {

namespace {
std::map<std::string, SpritePtr>& Cache() {
    static std::map<std::string, SpritePtr> cache;
    return cache;
}
uint64_t NextSpriteId() {
    static uint64_t next = 1;
    return next++;
}
}  // namespace

// Takes the size from the image before any painter is attached, so Painted has to set its own size
// afterwards; a pixelsPerUnit of zero or less becomes 100, which keeps size() from dividing by
// zero.
Sprite::Sprite(Image2D image, float pixelsPerUnit, Vec2 pivot)
    : image_(std::move(image)), width_(image_.width()), height_(image_.height()),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f), pivot_(pivot), id_(NextSpriteId()) {}

const Image2D& Sprite::image() const {
    if (paint_) {
        // Emptying paint_ before the call makes the painter run at most once, so a file that fails
        // to decode is not read and logged again at each draw.
        image_ = std::exchange(paint_, nullptr)();
        // A damaged file or a painting of another size shows nothing rather than the wrong size.
        if (!image_.empty() && (image_.width() != width_ || image_.height() != height_)) image_ = Image2D();
    }
    return image_;
}

SpritePtr Sprite::Painted(int width, int height, std::function<Image2D()> paint, float pixelsPerUnit, Vec2 pivot) {
    auto sprite = std::make_shared<Sprite>(Image2D(), pixelsPerUnit, pivot);
    sprite->width_ = std::max(width, 0);
    sprite->height_ = std::max(height, 0);
    sprite->paint_ = std::move(paint);
    return sprite;
}

SpritePtr Sprite::FromPngFile(const std::string& file, float pixelsPerUnit, Vec2 pivot, std::string* error) {
    int width = 0, height = 0;
    if (!Image2D::ReadPngSize(file, width, height, error)) return nullptr;
    return Painted(width, height, [file] {
        Image2D image;
        std::string why;
        if (!Image2D::LoadPng(file, image, &why)) Log("cannot load sprite " + file + ": " + why);
        return image;
    }, pixelsPerUnit, pivot);
}

SpritePtr Sprite::Load(const std::string& path, float pixelsPerUnit) {
    auto& cache = Cache();
    // Like other resources, a sprite may be named without its extension. The cache keeps the
    // file, so another resources folder gives its own sprite.
    const bool named = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    const std::string file = Resources::PathOf(named ? path : path + ".png");
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::string error;
    SpritePtr sprite = FromPngFile(file, pixelsPerUnit, Vec2{0.5f, 0.5f}, &error);
    if (!sprite) {
        // A failure is not put in the cache, so a later Load of the same path looks at the file
        // again and logs again if it still fails.
        Log("cannot load sprite " + path + ": " + error);
        return nullptr;
    }
    sprite->path_ = path;
    cache[file] = sprite;
    return sprite;
}

SpritePtr Sprite::FromImage(Image2D image, float pixelsPerUnit, Vec2 pivot) {
    return std::make_shared<Sprite>(std::move(image), pixelsPerUnit, pivot);
}

SpritePtr Sprite::Region(const Image2D& sheet, int x, int y, int width, int height, float pixelsPerUnit,
                         Vec2 pivot) {
    // The origin is clamped first because the size limits depend on it: on a sheet 100 wide, x 90
    // with width 20 leaves 10 columns. A negative x moves to 0 without shortening the width.
    x = std::clamp(x, 0, sheet.width());
    y = std::clamp(y, 0, sheet.height());
    width = std::clamp(width, 0, sheet.width() - x);
    height = std::clamp(height, 0, sheet.height() - y);
    Image2D part(width, height);
    for (int row = 0; row < height; ++row) {
        const auto* src = &sheet.pixels()[(static_cast<size_t>(y + row) * sheet.width() + x) * 4];
        std::copy(src, src + static_cast<size_t>(width) * 4, &part.pixels()[static_cast<size_t>(row) * width * 4]);
    }
    return FromImage(std::move(part), pixelsPerUnit, pivot);
}

void Sprite::ClearCache() { Cache().clear(); }

void DigestSprite(StateDigest& digest, const SpritePtr& sprite) {
    // Whether there is a sprite goes in first, so none and an empty sprite digest differently.
    // Reading only path and size leaves unpainted pixels unmade.
    digest.Value(sprite != nullptr);
    if (!sprite) return;
    digest.Text(sprite->path());
    digest.Value(sprite->width());
    digest.Value(sprite->height());
}

}  // namespace engine
