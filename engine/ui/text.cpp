/*
 * Draws a label from up to two cached images, the glyphs and an outline ring. DrawUi turns canvas
 * units into pixels, asks Rendered for the images and paints the ring first, so the glyphs lie on
 * top. The caches are mutable because drawing is const.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/core/state_digest.h"
#include "engine/render/painter.h"

namespace engine {

// The returned pointer belongs to the cache and lasts until that same cache is refilled.
const Sprite* Text::Rendered(Cache& cache, int pixelSize, int wrapWidth, int outline) const {
    const std::string& fontPath = font.empty() ? Fonts::DefaultPath() : font;
    if (cache.sprite && cache.text == text && cache.size == pixelSize && cache.wrap == wrapWidth &&
        cache.align == alignment && cache.font == fontPath && cache.outline == outline && cache.fonts == Fonts::Generation())
        return cache.sprite.get();
    Image2D image = Fonts::Render(fontPath, pixelSize, text, wrapWidth, alignment, outline);
    ++renderCount_;
    // The values follow Cache's declaration order; text and fontPath are both strings, so swapping
    // them would compile and spoil the key.
    cache = {image.empty() ? nullptr : Sprite::FromImage(std::move(image), 1.0f), text, fontPath, pixelSize, wrapWidth,
             outline, alignment, Fonts::Generation()};
    return cache.sprite.get();
}

void Text::DrawUi(Painter& painter, const Rect& r, Vec2 scale) const {
    if (text.empty()) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale.y)));
    // 0 means no wrapping, so a width of 0.4, which floors to 0, is raised to 1 to keep wrapping
    // on.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(r.width))) : 0;
    const Sprite* sprite = Rendered(glyphs_, pixelSize, wrapWidth, 0);
    if (!sprite) return;
    const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
    const int a = static_cast<int>(alignment);
    // Value 5 gives column 2 and row 1: right edge, middle height.
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    // Whole pixels keep the glyphs sharp.
    const Vec2 at{std::round(x), std::round(y)};
    const int outline = static_cast<int>(std::lround(outlineWidth * scale.y));
    if (outline > 0) {
        // The ring has its own cache, so rendering it cannot free the glyph sprite still to be
        // drawn.
        if (const Sprite* ring = Rendered(outline_, pixelSize, wrapWidth, outline)) {
            // The outlined glyphs are larger by the outline on every side: centred on the text.
            const float ow = static_cast<float>(ring->width()), oh = static_cast<float>(ring->height());
            // Multiplying the alphas fades the ring together with the text.
            const Color c{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * drawColor().a};
            painter.Rect({std::round(at.x - (ow - w) * 0.5f), std::round(at.y - (oh - h) * 0.5f)}, {ow, oh}, c, ring);
        }
    }
    painter.Rect(at, {w, h}, drawColor(), sprite);
}

void Text::DigestState(StateDigest& digest) const {
    Graphic::DigestState(digest);
    digest.Text(fromOutside ? std::string_view() : std::string_view(text));
    digest.Value(fontSize);
}

}  // namespace engine
