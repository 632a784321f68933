/*
 * Paints the backdrop, the ground strip and the clouds from back to front, so each later shape
 * covers the earlier ones. Ridge supplies the hill outlines, and the pines repeat part of its
 * formula to stand on the nearest one. Scattered details come from generators with fixed seeds, so
 * repeated runs of the same build give the same picture. Adding, removing or reordering a random
 * draw changes everything drawn from that generator afterwards.
 */
#include "tools/scene_art/scenery.h"

#include <cmath>
#include <random>

namespace scene_art {

namespace {

// A hill line across the whole width: sums of sines, filled down to the bottom.
std::vector<Vec2> Ridge(int width, int height, float base, float amplitude, float phase, float roughness) {
    std::vector<Vec2> points;
    for (int x = 0; x <= width; x += 8) {
        const float fx = static_cast<float>(x);
        // The sum is subtracted so that positive values raise the hill. The swing is at most
        // amplitude * (0.9 + roughness): for 70 and 0.15 that is 73.5 pixels either side of the
        // base.
        const float y = base - amplitude * (0.6f * std::sin(fx * 0.004f + phase) + 0.3f * std::sin(fx * 0.011f + phase * 2.0f) +
                                            roughness * std::sin(fx * 0.037f + phase * 3.0f));
        points.push_back({fx, y});
    }
    // Bottom right, then bottom left, continuing the left-to-right ridge. Swapping them would make
    // the outline cross itself.
    points.push_back({static_cast<float>(width), static_cast<float>(height)});
    points.push_back({0, static_cast<float>(height)});
    return points;
}

}  // namespace

Image2D PaintBackground() {
    const int w = 1280, h = 720;
    Image2D image(w, h);
    // Dusk sky.
    image.FillRect({0, 0}, {float(w), float(h)}, Paint::Linear({0, 0}, Hex(0x1c2a5a), {0, 520}, Hex(0xf09a6a)));
    // The haze has zero alpha at y 380, where its rectangle starts, so no line shows across the
    // sky.
    image.FillRect({0, 380}, {float(w), 340}, Paint::Linear({0, 380}, WithAlpha(Hex(0xf0b070), 0), {0, 560}, Hex(0xf6c890)));
    // Stars in the upper sky.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(0, float(w)), uy(0, 240), us(0.6f, 1.6f);
    for (int i = 0; i < 90; ++i) {
        // Braces fix the order of evaluation, so x is always drawn before y.
        const Vec2 p{ux(rng), uy(rng)};
        // Stars fade towards the horizon: alpha is 0.8 at the top, 0.675 at y 60 and 0.3 at y 240.
        image.FillCircle(p, us(rng), Paint::Solid(WithAlpha(Hex(0xffffff), 0.3f + 0.5f * (1 - p.y / 240))));
    }
    // A low sun with a halo.
    image.FillCircle({930, 430}, 170, Paint::Radial({930, 430}, 170, WithAlpha(Hex(0xffe0a0), 0.55f), WithAlpha(Hex(0xffb070), 0)));
    image.FillCircle({930, 430}, 58, Paint::Radial({920, 420}, 64, Hex(0xfff6d0), Hex(0xffc070)));
    // Three layers of hills, far to near.
    image.FillPolygon(Ridge(w, h, 470, 70, 0.5f, 0.15f), Paint::Linear({0, 380}, Hex(0x8a6a9a), {0, 560}, Hex(0xa27a9a)));
    // A castle on the far ridge.
    const Color castle = Hex(0x5a4a72);
    // The wall and both towers end at y 470, below the far ridge line, which is near y 445 to 450
    // here, so no sky shows under them. The nearer hills are painted later and may cover their
    // feet.
    image.FillRect({250, 360}, {120, 110}, Paint::Solid(castle));
    image.FillRect({230, 330}, {36, 140}, Paint::Solid(castle));
    image.FillRect({354, 320}, {36, 150}, Paint::Solid(castle));
    image.FillPolygon({{226, 332}, {248, 296}, {270, 332}}, Paint::Solid(castle));
    image.FillPolygon({{350, 322}, {372, 280}, {394, 322}}, Paint::Solid(castle));
    // Battlements 14 wide at a spacing of 24 leave gaps of 10. They reach y 362, 2 pixels into the
    // wall.
    for (int i = 0; i < 5; ++i) image.FillRect({252.0f + 24 * i, 350}, {14, 12}, Paint::Solid(castle));
    image.FillRect({300, 420}, {20, 50}, Paint::Solid(Hex(0x3a2a4a)));
    image.FillRect({242, 360}, {8, 12}, Paint::Solid(Hex(0xffd070)));
    image.FillRect({368, 352}, {8, 12}, Paint::Solid(Hex(0xffd070)));
    image.FillPolygon(Ridge(w, h, 540, 60, 2.1f, 0.2f), Paint::Linear({0, 470}, Hex(0x5a5a8a), {0, 620}, Hex(0x4a4a6a)));
    image.FillPolygon(Ridge(w, h, 610, 40, 4.0f, 0.25f), Paint::Linear({0, 560}, Hex(0x3a5a4a), {0, 720}, Hex(0x2a3a36)));
    // Pine silhouettes on the near hills.
    std::uniform_real_distribution<float> px(0, float(w)), ps(0.7f, 1.3f);
    for (int i = 0; i < 26; ++i) {
        const float x = px(rng), s = ps(rng);
        // Follows the first two sines of the near ridge: amplitude 40, phase 4.0 and its double
        // 8.0, set 8 pixels lower (612 + 6 against 610). Change this together with that Ridge
        // call, or the trees will leave the hill.
        const float y = 612 - 40 * (0.6f * std::sin(x * 0.004f + 4.0f) + 0.3f * std::sin(x * 0.011f + 8.0f)) + 6;
        image.FillPolygon({{x - 14 * s, y}, {x, y - 56 * s}, {x + 14 * s, y}}, Paint::Solid(Hex(0x1f3a2c)));
        image.FillPolygon({{x - 11 * s, y - 18 * s}, {x, y - 66 * s}, {x + 11 * s, y - 18 * s}}, Paint::Solid(Hex(0x24442f)));
    }
    return image;
}

Image2D PaintGround() {
    const int w = 1280, h = 200;
    Image2D image(w, h);
    std::mt19937 rng(11);
    // Earth with darker depth.
    image.FillRect({0, 22}, {float(w), float(h - 22)}, Paint::Linear({0, 22}, Hex(0x7a5230), {0, float(h)}, Hex(0x3a2414)));
    // Stones in the earth.
    std::uniform_real_distribution<float> ux(0, float(w)), uy(50, float(h - 10)), ur(4, 11);
    for (int i = 0; i < 70; ++i) {
        const Vec2 p{ux(rng), uy(rng)};
        const float r = ur(rng);
        image.FillEllipse(p, {r * 1.4f, r}, Paint::Radial({p.x - r * 0.4f, p.y - r * 0.4f}, r * 1.6f, Hex(0xa08a70), Hex(0x5a4a3a)));
    }
    // Grass band with a wavy top edge and blades.
    std::vector<Vec2> grass;
    for (int x = 0; x <= w; x += 6) grass.push_back({float(x), 10 + 4 * std::sin(x * 0.05f) + 2 * std::sin(x * 0.17f)});
    // Steps of 6 end at x 1278, so this point takes the band to the right edge before the outline
    // turns back.
    grass.push_back({float(w), 40});
    // Runs right to left so that the two edges form a single loop.
    for (int x = w; x >= 0; x -= 10) grass.push_back({float(x), 34 + 6 * std::sin(x * 0.09f + 1.0f)});
    image.FillPolygon(grass, Paint::Linear({0, 6}, Hex(0x8ad04a), {0, 40}, Hex(0x4a9a2a)));
    std::uniform_real_distribution<float> bh(6, 16), bl(-4, 4);
    for (int x = 0; x < w; x += 5) {
        const float fx = float(x) + bl(rng);
        const float top = 10 + 4 * std::sin(fx * 0.05f);
        // The root starts 4 pixels below a simplified edge that omits the 2-pixel ripple, so it
        // stays inside the band.
        image.DrawLine({fx, top + 4}, {fx + bl(rng), top - bh(rng)}, 2.0f, Paint::Solid(Hex(0x9ae05a)));
    }
    image.DrawPolyline({{0, 36}, {float(w), 36}}, 2, Paint::Solid(WithAlpha(Hex(0x2a4a1a), 0.5f)));
    return image;
}

Image2D PaintCloud(int variant) {
    const int w = 260, h = 136;
    Image2D image(w, h);
    struct Puff { float x, y, r; };
    static const std::vector<std::vector<Puff>> shapes{
        {{60, 78, 34}, {110, 58, 46}, {165, 66, 40}, {205, 82, 28}, {130, 88, 36}},
        {{50, 84, 26}, {95, 66, 38}, {150, 52, 44}, {200, 74, 32}, {120, 90, 30}},
        {{70, 70, 40}, {130, 80, 34}, {185, 74, 30}, {100, 88, 30}},
    };
    // Wraps any index into the list: variant 4 gives shape 1. A negative value also yields a valid
    // index, though not one counted back from the end.
    const auto& puffs = shapes[static_cast<size_t>(variant) % shapes.size()];
    // All the shadows go down before any white puff. Painted in pairs, a later puff's shadow would
    // darken its neighbour instead of showing only along the underside.
    for (const Puff& p : puffs)
        image.FillCircle({p.x, p.y + 4}, p.r, Paint::Solid(WithAlpha(Hex(0xb8b0d0), 0.8f)));
    for (const Puff& p : puffs)
        image.FillCircle({p.x, p.y}, p.r, Paint::Radial({p.x - p.r * 0.3f, p.y - p.r * 0.5f}, p.r * 1.3f, Hex(0xffffff), Hex(0xe8e4f4)));
    return image;
}

}  // namespace scene_art
