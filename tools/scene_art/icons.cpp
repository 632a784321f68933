/*
 * Draws five 64 x 64 badges, each a round disc with a symbol on it. Every painter starts from
 * Badge and paints on top of it, so the order of calls is the layering. Symbol parts are mostly
 * drawn twice, a wide ink stroke first and the colour over it; the ink left uncovered becomes the
 * dark edge. No state is kept between calls.
 */
#include "tools/scene_art/icons.h"

#include <cmath>

namespace scene_art {

namespace {

constexpr int kIcon = 64;
constexpr Vec2 kCentre{32, 32};

// The badge: a dark rim, a radial disc in the type's colour, a glossy top.
Image2D Badge(Color inner, Color outer) {
    Image2D image(kIcon, kIcon);
    image.FillCircle(kCentre, 31, Paint::Solid(Hex(0x140e1c)));
    // The disc stops 2.5 pixels inside the dark one (28.5 against 31), which leaves the rim. The
    // gradient starts up and left of the centre, so the badge looks lit from there.
    image.FillCircle(kCentre, 28.5f, Paint::Radial({26, 24}, 34, inner, outer));
    image.DrawCircle(kCentre, 27, 2, Paint::Solid(WithAlpha(Hex(0xffffff), 0.45f)));
    // The gradient runs from y 9 to 25, the ellipse's own top and bottom (17 - 8 and 17 + 8), so
    // the gloss has faded out at its lower edge and shows no seam.
    image.FillEllipse({32, 17}, {16, 8}, Paint::Linear({32, 9}, WithAlpha(Hex(0xffffff), 0.35f), {32, 25},
                                                       WithAlpha(Hex(0xffffff), 0.0f)));
    return image;
}

// Degrees run counter-clockwise from the right. The sine is subtracted because image y grows
// downwards: radius 22 at 90 degrees from {32, 32} gives {32, 10}, straight up.
Vec2 Polar(Vec2 c, float r, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    return {c.x + r * std::cos(a), c.y - r * std::sin(a)};
}

}  // namespace

Image2D PaintPhysicalIcon() {
    Image2D image = Badge(Hex(0xd8dce4), Hex(0x6a7080));
    const Color ink = Hex(0x1b1424);
    // A sword, point up-right.
    const Vec2 hilt{20, 44}, tip{46, 16};
    // Ink 9 wide under a blade 5 wide leaves 2 pixels of edge on each side.
    image.DrawLine(hilt, tip, 9, Paint::Solid(ink));
    image.DrawLine(hilt, tip, 5, Paint::Linear(hilt, Hex(0xf4f6fa), tip, Hex(0xaab2c0)));
    // The guard comes after the blade to cover its lower end. Its direction (11, 11) is almost
    // square to the blade's (26, -28).
    image.DrawLine({13, 40}, {24, 51}, 7, Paint::Solid(ink));
    image.DrawLine({13, 40}, {24, 51}, 3.5f, Paint::Solid(Hex(0xd0a040)));
    image.DrawLine({18, 46}, {11, 53}, 6, Paint::Solid(ink));
    image.DrawLine({18, 46}, {11, 53}, 3, Paint::Solid(Hex(0x7a4a24)));
    return image;
}

Image2D PaintFireIcon() {
    Image2D image = Badge(Hex(0xff9a3a), Hex(0xa0200a));
    const Color ink = Hex(0x1b1424);
    const std::vector<Vec2> flame{{32, 8}, {42, 22}, {46, 34}, {44, 44}, {36, 52}, {28, 52}, {20, 45},
                                  {18, 34}, {23, 24}, {26, 30}, {28, 20}};
    // The stroke is centred on the outline and the fill then hides its inner half, so about 2.5 of
    // the 5 pixels remain visible.
    image.DrawPolyline(flame, 5, Paint::Solid(ink), true);
    image.FillPolygon(flame, Paint::Linear({32, 52}, Hex(0xffd040), {32, 8}, Hex(0xff4a10)));
    const std::vector<Vec2> core{{32, 26}, {38, 36}, {38, 44}, {32, 49}, {26, 44}, {27, 36}};
    image.FillPolygon(core, Paint::Linear({32, 49}, Hex(0xfffbe0), {32, 26}, Hex(0xffd040)));
    return image;
}

Image2D PaintIceIcon() {
    Image2D image = Badge(Hex(0xbff4ff), Hex(0x2a8ac8));
    const Color ink = Hex(0x1b1424);
    // A cluster of three crystal shards.
    auto shard = [&](Vec2 base, float height, float width, float lean) {
        // The lean grows with height: none at the base, 40% at the shoulders, all of it at the
        // tip. For base {22, 50}, height 24, width 6 and lean -5, the shoulders are at x 14 and 26
        // and the tip is at {17, 26}.
        const std::vector<Vec2> s{{base.x - width, base.y}, {base.x - width + lean * 0.4f, base.y - height * 0.7f},
                                  {base.x + lean, base.y - height}, {base.x + width + lean * 0.4f, base.y - height * 0.7f},
                                  {base.x + width, base.y}};
        image.DrawPolyline(s, 4.5f, Paint::Solid(ink), true);
        image.FillPolygon(s, Paint::Linear({base.x - width, base.y}, Hex(0x7ad8ff), {base.x + width, base.y - height},
                                           Hex(0xf4feff)));
        image.DrawLine({base.x + lean * 0.5f, base.y - 2}, {base.x + lean, base.y - height + 3}, 1.5f,
                       Paint::Solid(WithAlpha(Hex(0xffffff), 0.8f)));
    };
    shard({22, 50}, 24, 6, -5);
    shard({42, 50}, 24, 6, 5);
    // The tall shard goes last so that it stands in front; its base overlaps each neighbour's by 3
    // pixels.
    shard({32, 52}, 38, 7, 0);
    return image;
}

Image2D PaintColdIcon() {
    Image2D image = Badge(Hex(0x6a7cf0), Hex(0x1a1a6a));
    const Color ink = Hex(0x1b1424);
    // A six-armed snowflake.
    for (int pass = 0; pass < 2; ++pass) {
        // All the ink goes down in the first pass. Inking arm by arm would lay dark strokes over
        // white ones already drawn near the centre.
        const float w = pass == 0 ? 7.0f : 3.2f;
        const Paint p = Paint::Solid(pass == 0 ? ink : Hex(0xffffff));
        for (int i = 0; i < 6; ++i) {
            const float a = 90.0f + 60.0f * i;
            image.DrawLine(kCentre, Polar(kCentre, 22, a), w, p);
            const Vec2 mid = Polar(kCentre, 14, a);
            image.DrawLine(mid, Polar(mid, 7, a + 45), w * 0.8f, p);
            image.DrawLine(mid, Polar(mid, 7, a - 45), w * 0.8f, p);
        }
    }
    image.FillCircle(kCentre, 3.5f, Paint::Solid(Hex(0xdfe8ff)));
    return image;
}

Image2D PaintPoisonIcon() {
    Image2D image = Badge(Hex(0xb8f060), Hex(0x2a7a1a));
    const Color ink = Hex(0x1b1424);
    // A venom drop with a skull.
    std::vector<Vec2> drop;
    drop.push_back({32, 8});
    // The 17 points run along the lower arc from {45, 45.5} through {32, 53} to {19, 45.5}.
    // Closing the path joins both ends to the tip with straight sides.
    for (int i = 0; i <= 16; ++i) drop.push_back(Polar({32, 38}, 15, -30.0f - 120.0f * i / 16.0f));
    image.DrawPolyline(drop, 5, Paint::Solid(ink), true);
    image.FillPolygon(drop, Paint::Linear({32, 8}, Hex(0x9cff50), {32, 54}, Hex(0x3aa020)));
    image.FillCircle({32, 38}, 8, Paint::Solid(Hex(0xf4f4e8)));
    // The jaw starts at y 42, above the skull circle's lowest point at 46, so the two join without
    // a gap.
    image.FillRect({28, 42}, {8, 6}, Paint::Solid(Hex(0xf4f4e8)));
    image.FillCircle({29, 37}, 2.4f, Paint::Solid(ink));
    image.FillCircle({35, 37}, 2.4f, Paint::Solid(ink));
    image.DrawLine({30.5f, 44}, {30.5f, 47}, 1.2f, Paint::Solid(ink));
    image.DrawLine({33.5f, 44}, {33.5f, 47}, 1.2f, Paint::Solid(ink));
    image.FillCircle({22, 24}, 2.5f, Paint::Solid(WithAlpha(Hex(0xe0ffb0), 0.9f)));
    image.FillCircle({44, 20}, 2, Paint::Solid(WithAlpha(Hex(0xe0ffb0), 0.9f)));
    return image;
}

}  // namespace scene_art
