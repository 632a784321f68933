#include "engine/ui/text.h"

#include <cmath>

#include "engine/render/painter.h"

namespace engine {

const Sprite* Text::Rendered(int pixelSize, int wrapWidth) const {
    const std::string& fontPath = font.empty() ? Fonts::DefaultPath() : font;
    if (rendered_ && renderedText_ == text && renderedSize_ == pixelSize && renderedWrap_ == wrapWidth &&
        renderedAlign_ == alignment && renderedFont_ == fontPath)
        return rendered_.get();
    Image2D image = Fonts::Render(fontPath, pixelSize, text, wrapWidth, alignment);
    ++renderCount_;
    rendered_ = image.empty() ? nullptr : Sprite::FromImage(std::move(image), 1.0f);
    renderedText_ = text;
    renderedSize_ = pixelSize;
    renderedWrap_ = wrapWidth;
    renderedAlign_ = alignment;
    renderedFont_ = fontPath;
    return rendered_.get();
}

void Text::DrawUi(Painter& painter, const Rect& r, Vec2 scale) const {
    if (text.empty()) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * scale.y)));
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(std::floor(r.width))) : 0;
    const Sprite* sprite = Rendered(pixelSize, wrapWidth);
    if (!sprite) return;
    const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    const float y = row == 0 ? r.yMax() - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    // Whole pixels keep the glyphs sharp.
    painter.Rect({std::round(x), std::round(y)}, {w, h}, drawColor(), sprite);
}

}  // namespace engine
