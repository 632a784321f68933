/*
 * Draws an image into its pixel rectangle as nine sliced patches, one whole quad, a partly filled
 * strip or a radial fan. DrawUi picks the path: slicing needs a sprite with a border and no fill
 * method, and it bypasses the aspect fit. Partial fills cut the texture coordinates by the same
 * share as the rectangle, so the picture is uncovered rather than squeezed.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/state_digest.h"
#include "engine/render/painter.h"

namespace engine {

void Image::DrawUi(Painter& painter, const Rect& pixels, Vec2 scale) const {
    if (sliced && sprite && !sprite->border().empty() && fillMethod == FillMethod::None) {
        DrawSliced(painter, pixels, scale);
        return;
    }
    Rect r = pixels;
    if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0) {
        const float aspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        // Takes the largest size of the sprite's shape that fits: a square sprite in 200 by 100
        // becomes 100 by 100, moved 50 to the right to stay centred.
        const float w = std::min(r.width, r.height * aspect), h = w / aspect;
        r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
    }
    const Color c = drawColor();
    const Sprite* s = sprite.get();
    const float f = fillAmount_;
    switch (fillMethod) {
        case FillMethod::None:
            painter.Rect(r.min(), r.size(), c, s);
            return;
        case FillMethod::Horizontal: {
            if (f <= 0) return;
            const float w = r.width * f;
            // At a fill of 0.25, a 200 pixel wide image draws 50 pixels and shows u from 0 to
            // 0.25.
            painter.Quad(s, {r.min(), Vec2{r.x + w, r.y}, Vec2{r.x + w, r.yMax()}, Vec2{r.x, r.yMax()}}, c, {0, 0}, {f, 1});
            return;
        }
        case FillMethod::Vertical: {
            if (f <= 0) return;
            const float h = r.height * f;
            // Texture rows run downward, so the lowest part of the picture starts at 1 - f: a fill
            // of 0.25 shows v from 0.75 to 1.
            painter.Quad(s, {r.min(), Vec2{r.xMax(), r.y}, Vec2{r.xMax(), r.y + h}, Vec2{r.x, r.y + h}}, c, {0, 1 - f}, {1, 1});
            return;
        }
        case FillMethod::Radial360:
            DrawRadial(painter, r);
            return;
    }
}

void Image::DrawSliced(Painter& painter, const Rect& r, Vec2 scale) const {
    const SpriteBorder& b = sprite->border();
    const float w = static_cast<float>(sprite->width()), h = static_cast<float>(sprite->height());
    // Edges in screen pixels, shrunk together when the rectangle is too small for them.
    float left = b.left * scale.x, right = b.right * scale.x, bottom = b.bottom * scale.y, top = b.top * scale.y;
    // Borders of 30 and 10 in a width of 20 are halved to 15 and 5, keeping their proportion and
    // leaving no middle. The test for a positive sum keeps the division from meeting zero.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k, right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k, top *= k;
    }
    // Four edges on each axis bound three strips; the screen and texture arrays share indexes, so
    // each patch takes its own part of the sprite.
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};  // upward
    const float us[4] = {0, b.left / w, 1 - b.right / w, 1};
    const float vs[4] = {1, 1 - b.bottom / h, b.top / h, 0};  // image rows run downward
    const Color c = drawColor();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Skips strips without area, such as a missing border or a middle squeezed away above.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            painter.Quad(sprite.get(),
                         {Vec2{xs[col], ys[row]}, Vec2{xs[col + 1], ys[row]}, Vec2{xs[col + 1], ys[row + 1]},
                          Vec2{xs[col], ys[row + 1]}},
                         c, {us[col], vs[row + 1]}, {us[col + 1], vs[row]});
        }
}

void Image::DrawRadial(Painter& painter, const Rect& r) const {
    if (fillAmount_ <= 0) return;
    // A fan from the centre, starting straight up and turning clockwise, clipped to the rect:
    // each rim point is where the ray at that angle leaves the rectangle.
    const Vec2 c = r.center();
    const float halfW = r.width * 0.5f, halfH = r.height * 0.5f;
    // A full circle takes 64 steps and a quarter 16; tiny fills still get two.
    const int steps = std::max(2, static_cast<int>(std::ceil(64 * fillAmount_)));
    std::vector<Vec2> rim, uv;
    auto add = [&](float angle) {
        // Sine for x and cosine for y put angle 0 straight up and make growing angles turn
        // clockwise.
        const float dx = std::sin(angle), dy = std::cos(angle);
        // The ray leaves at whichever side it meets first. A ray parallel to a side never meets
        // it, so that distance is made huge and loses the minimum.
        const float tx = std::fabs(dx) > 1e-6f ? halfW / std::fabs(dx) : 1e30f;
        const float ty = std::fabs(dy) > 1e-6f ? halfH / std::fabs(dy) : 1e30f;
        const float t = std::min(tx, ty);
        const Vec2 p{c.x + dx * t, c.y + dy * t};
        rim.push_back(p);
        uv.push_back({(p.x - r.x) / std::max(r.width, 1e-6f), 1 - (p.y - r.y) / std::max(r.height, 1e-6f)});
    };
    // Rim points at the corners too, so the fan follows the square edge exactly.
    const float total = 2 * kPi * fillAmount_;
    // Measured from straight up, hence width before height: a square gives 45 degrees for the top
    // right corner, and the others follow by symmetry.
    const float cornerAngle = std::atan2(halfW, halfH);
    const float corners[4] = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2 * kPi - cornerAngle};
    float prev = 0;
    add(0);
    for (int i = 1; i <= steps; ++i) {
        const float a = total * static_cast<float>(i) / static_cast<float>(steps);
        // Corners are listed by rising angle and added only strictly between two steps, so the rim
        // stays in order and a corner that falls on a step is not added twice.
        for (float k : corners)
            if (k > prev && k < a) add(k);
        add(a);
        prev = a;
    }
    painter.Fan(sprite.get(), c, {0.5f, 0.5f}, rim, uv, drawColor());
}

void Image::DigestState(StateDigest& digest) const {
    Graphic::DigestState(digest);
    digest.Value(fillAmount_);
    DigestSprite(digest, sprite);
}

}  // namespace engine
