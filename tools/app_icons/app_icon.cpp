/*
 * Paints the app icon at a given size, from back to front: background, stars and glow, the orb,
 * then a bright V with a spark at its end. Lengths and positions are fractions of the icon's size,
 * so the picture keeps its proportions at different sizes; later shapes cover earlier ones, which
 * makes the drawing order part of the design.
 */
#include "tools/app_icons/app_icon.h"

#include <cmath>
#include <vector>

namespace app_icons {

using engine::Color;
using engine::Image2D;
using engine::Paint;
using engine::Vec2;

namespace {

// Takes red, green and blue from the high to the low byte; each cast keeps the lowest eight bits
// after the shift. Alpha runs from 0 to 1 and is rounded, so 0.45 becomes 115.
Color Hex(unsigned rgb, float alpha = 1.0f) {
    return Color::Rgb(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb),
                      static_cast<uint8_t>(alpha * 255.0f + 0.5f));
}

const Color kInk = Hex(0x1b1424);
const Color kGold = Hex(0xf0c060);

}  // namespace

Image2D PaintAppIcon(int size, bool fullBleed) {
    const float s = static_cast<float>(size);
    Image2D image(size, size);
    const Paint sky = Paint::Linear({s * 0.5f, 0}, Hex(0x1f2750), {s * 0.5f, s}, Hex(0x8a5a7a));
    if (fullBleed) {
        image.FillRect({0, 0}, {s, s}, sky);
    } else {
        image.FillRoundedRect({0, 0}, {s, s}, s * 0.2f, Paint::Solid(kInk));
        // Inset by 2.5 % on each side, which leaves the ink below showing as a border: 5 pixels at
        // size 200.
        image.FillRoundedRect({s * 0.025f, s * 0.025f}, {s * 0.95f, s * 0.95f}, s * 0.18f, sky);
    }
    // The picture in a square of side `k` around the middle.
    const float k = fullBleed ? s * 0.7f : s * 0.92f;
    const Vec2 c{s * 0.5f, s * 0.5f};
    // Maps picture coordinates from 0 to 1, with y going down, to pixels. At size 100 with full
    // bleed k is 70, so (0, 0) lands on (15, 15).
    auto at = [&](float x, float y) { return Vec2{c.x + (x - 0.5f) * k, c.y + (y - 0.5f) * k}; };

    // A few stars and the sun's warmth low on the sky.
    image.FillCircle(at(0.5f, 0.98f), k * 0.5f, Paint::Radial(at(0.5f, 0.98f), k * 0.5f, Hex(0xffc070, 0.45f), Hex(0xffc070, 0)));
    for (const Vec2 star : {Vec2{0.14f, 0.16f}, Vec2{0.84f, 0.12f}, Vec2{0.9f, 0.42f}, Vec2{0.08f, 0.5f}, Vec2{0.3f, 0.06f}})
        image.FillCircle(at(star.x, star.y), k * 0.012f, Paint::Solid(Hex(0xfff4d8, 0.9f)));

    // The orb of the cast control.
    const Vec2 orb = at(0.5f, 0.53f);
    const float r = k * 0.34f;
    // The orb is a stack of discs, largest first. Each leaves a ring of the one below: ink from
    // 0.95 r to r, gold from 0.84 r to 0.95 r.
    image.FillCircle(orb, r * 1.25f, Paint::Radial(orb, r * 1.25f, Hex(0xc080ff, 0.55f), Hex(0x6020a0, 0)));
    image.FillCircle(orb, r, Paint::Solid(kInk));
    image.FillCircle(orb, r * 0.95f, Paint::Linear(at(0.5f, 0.2f), kGold, at(0.5f, 0.86f), Hex(0xa06a20)));
    image.FillCircle(orb, r * 0.84f, Paint::Radial(at(0.44f, 0.45f), r, Hex(0x9a5aff), Hex(0x3a1280)));

    // The V, drawn as a trail of light with a spark where the stroke ends.
    const std::vector<Vec2> v{at(0.28f, 0.3f), at(0.5f, 0.74f), at(0.72f, 0.3f)};
    // Glow is called on a whole image, so the trail gets one of its own and is laid over the icon
    // afterwards.
    Image2D light(size, size);
    light.DrawPolyline(v, k * 0.11f, Paint::Solid(Hex(0xffd870, 0.9f)));
    // Small icons keep a radius of 2: size 48 would give 1, while size 512 gives 12.
    light.Glow(std::max(2, size / 40), Hex(0xffc040), 1.0f);
    image.Composite(light, 0, 0);
    // Wider than the bright stroke that follows, so an ink outline of 0.0125 k stays visible on
    // each side.
    image.DrawPolyline(v, k * 0.075f, Paint::Solid(kInk));
    image.DrawPolyline(v, k * 0.05f, Paint::Linear(at(0.5f, 0.3f), Hex(0xffffff), at(0.5f, 0.74f), Hex(0xffd870)));
    const Vec2 tip = v.back();
    std::vector<Vec2> spark;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.0f;
        // Long and short points take turns every 45 degrees, which makes a star with four rays
        // along the axes.
        const float len = (i % 2 == 0 ? 0.09f : 0.035f) * k;
        spark.push_back({tip.x + len * std::cos(a), tip.y - len * std::sin(a)});
    }
    image.FillPolygon(spark, Paint::Radial(tip, k * 0.09f, Hex(0xffffff), Hex(0xffe08a)));
    return image;
}

}  // namespace app_icons
