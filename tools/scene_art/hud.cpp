/*
 * Paints the parts of the fight's display, each into an image of its own, in pixels with y
 * pointing down. The framed parts stack filled shapes from large to small: a dark edge, a gold rim
 * shading to brown, then the face. Each layer leaves a border of the one beneath visible, so the
 * order and the insets together make the frame.
 */
#include "tools/scene_art/hud.h"

#include <cmath>

namespace scene_art {

namespace {
const Color kGold = Hex(0xf0c050);
const Color kGoldDark = Hex(0x8a5a1a);
const Color kInk = Hex(0x140e1c);
}  // namespace

Image2D PaintBarFrame() {
    Image2D image(360, 52);
    image.FillRoundedRect({0, 0}, {360, 52}, 16, Paint::Solid(kInk));
    // The corner radius shrinks by the same 2 pixels as the inset, which keeps the dark edge even
    // around the corners.
    image.FillRoundedRect({2, 2}, {356, 48}, 14, Paint::Linear({0, 2}, kGold, {0, 50}, kGoldDark));
    image.FillRoundedRect({8, 8}, {344, 36}, 10, Paint::Linear({0, 8}, Hex(0x1a1226), {0, 44}, Hex(0x3a2a4a)));
    return image;
}

Image2D PaintBarFill() {
    // Centred in the 360 by 52 frame, this leaves 10 pixels on each side, 2 of them inside the
    // dark well.
    Image2D image(340, 32);
    image.FillRoundedRect({0, 0}, {340, 32}, 9, Paint::Linear({0, 0}, Hex(0xff6a5a), {0, 32}, Hex(0xa01a2a)));
    image.FillRoundedRect({6, 3}, {328, 9}, 4, Paint::Solid(WithAlpha(Hex(0xffffff), 0.35f)));
    return image;
}

Image2D PaintPanel(int w, int h) {
    Image2D image(w, h);
    const float fw = float(w), fh = float(h);
    image.FillRoundedRect({0, 0}, {fw, fh}, 26, Paint::Solid(kInk));
    image.FillRoundedRect({3, 3}, {fw - 6, fh - 6}, 23, Paint::Linear({0, 0}, kGold, {0, fh}, kGoldDark));
    // An inset of 10 on both sides takes 20 off each dimension, so w and h must be greater than
    // 20.
    image.FillRoundedRect({10, 10}, {fw - 20, fh - 20}, 18, Paint::Linear({0, 10}, Hex(0x3a2a5a), {0, fh - 10}, Hex(0x1c142c)));
    image.DrawLine({40, 22}, {fw - 40, 22}, 2, Paint::Solid(WithAlpha(kGold, 0.5f)));
    image.DrawLine({40, fh - 22}, {fw - 40, fh - 22}, 2, Paint::Solid(WithAlpha(kGold, 0.5f)));
    return image;
}

Image2D PaintButton(Color face) {
    Image2D image(260, 76);
    // The shadow reaches down to 76 while the button ends at 70, leaving a 6 pixel strip visible
    // below it.
    image.FillRoundedRect({0, 4}, {260, 72}, 22, Paint::Solid(WithAlpha(kInk, 0.6f)));
    image.FillRoundedRect({0, 0}, {260, 70}, 22, Paint::Solid(kInk));
    image.FillRoundedRect({3, 3}, {254, 64}, 19, Paint::Linear({0, 3}, Shade(face, 1.25f), {0, 67}, Shade(face, 0.6f)));
    image.FillRoundedRect({14, 7}, {232, 22}, 11, Paint::Solid(WithAlpha(Hex(0xffffff), 0.28f)));
    return image;
}

Image2D PaintCastButton() {
    Image2D image(160, 160);
    const Vec2 c{80, 80};
    image.FillCircle(c, 78, Paint::Radial(c, 78, WithAlpha(Hex(0xc080ff), 0.55f), WithAlpha(Hex(0x6020a0), 0)));
    image.FillCircle(c, 62, Paint::Solid(kInk));
    image.FillCircle(c, 59, Paint::Linear({80, 20}, kGold, {80, 140}, kGoldDark));
    // The gradient's centre lies up and left of the middle, so the disc looks like a lit ball.
    image.FillCircle(c, 52, Paint::Radial({70, 66}, 60, Hex(0x9a5aff), Hex(0x3a1280)));
    // A rune star in the middle.
    std::vector<Vec2> star;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up, alternate between radius 34 and 14
        // to form five points. Subtracting the sine turns y upwards: the first corner is (80, 46).
        const float a = (90.0f + 36.0f * i) * engine::kDeg2Rad;
        const float r = i % 2 == 0 ? 34.0f : 14.0f;
        star.push_back({c.x + r * std::cos(a), c.y - r * std::sin(a)});
    }
    // Outlined first, so the fill covers the inner half of the line.
    image.DrawPolyline(star, 5, Paint::Solid(kInk), true);
    image.FillPolygon(star, Paint::Radial(c, 36, Hex(0xffffff), Hex(0xffd870)));
    image.FillEllipse({80, 48}, {34, 14}, Paint::Solid(WithAlpha(Hex(0xffffff), 0.2f)));
    return image;
}

Image2D PaintPauseButton() {
    Image2D image(84, 84);
    const Vec2 c{42, 42};
    image.FillCircle(c, 40, Paint::Solid(kInk));
    image.FillCircle(c, 37, Paint::Linear({42, 5}, kGold, {42, 79}, kGoldDark));
    image.FillCircle(c, 31, Paint::Linear({42, 11}, Hex(0x4a3a6a), {42, 73}, Hex(0x241a3a)));
    // The two bars span 29 to 38 and 46 to 55, evenly about the centre at 42.
    image.FillRoundedRect({29, 26}, {9, 32}, 3, Paint::Solid(Hex(0xf4eede)));
    image.FillRoundedRect({46, 26}, {9, 32}, 3, Paint::Solid(Hex(0xf4eede)));
    return image;
}

Image2D PaintRoundOverlay() {
    Image2D image(100, 100);
    image.FillCircle({50, 50}, 48, Paint::Solid(WithAlpha(Hex(0x000000), 0.62f)));
    return image;
}

Image2D PaintGift() {
    Image2D image(84, 84);
    image.FillCircle({42, 46}, 40, Paint::Radial({42, 46}, 40, WithAlpha(Hex(0xfff0a0), 0.7f), WithAlpha(Hex(0xffd040), 0)));
    image.FillRoundedRect({14, 34}, {56, 40}, 5, Paint::Solid(kInk));
    image.FillRoundedRect({17, 37}, {50, 34}, 4, Paint::Linear({0, 37}, Hex(0x4ab0ff), {0, 71}, Hex(0x1a5ab0)));
    image.FillRoundedRect({10, 24}, {64, 14}, 4, Paint::Solid(kInk));
    image.FillRoundedRect({13, 27}, {58, 9}, 3, Paint::Solid(Hex(0x6ac8ff)));
    // The ribbon comes after box and lid so that it crosses both; the knot goes last to hide where
    // the bow's loops meet.
    image.FillRect({37, 27}, {10, 44}, Paint::Solid(Hex(0xff4a6a)));
    image.FillEllipse({32, 20}, {11, 7}, Paint::Solid(Hex(0xff4a6a)), -20);
    image.FillEllipse({52, 20}, {11, 7}, Paint::Solid(Hex(0xff4a6a)), 20);
    image.FillCircle({42, 23}, 5, Paint::Solid(Hex(0xd02a4a)));
    return image;
}

Image2D PaintTrailDot() {
    Image2D image(32, 32);
    // Fading to clear at the rim lets overlapping dots merge without hard edges.
    image.FillCircle({16, 16}, 15, Paint::Radial({16, 16}, 15, Hex(0xffffff), WithAlpha(Hex(0x9adfff), 0)));
    return image;
}

}  // namespace scene_art
