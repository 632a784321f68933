/*
 * Draws the shapes that spell sprites are composed of, built from gradient-filled polygons,
 * circles and lines. A caller picks a palette, paints shapes into its own image, and for an icon
 * hands that layer to FinishIcon to be set on the plate from IconFrame. Later strokes cover
 * earlier ones, so the order of calls matters. No state is kept between calls, and a rock's
 * variation comes from its seed argument alone.
 */
#include "tools/spell_art/art_kit.h"

#include <cmath>

namespace spell_art {

using engine::kPi;

// Colours follow the field order of Palette: dark, main, light.
Palette FirePalette() { return {Color::Rgb(70, 18, 8), Color::Rgb(245, 110, 30), Color::Rgb(255, 224, 110)}; }
Palette IcePalette() { return {Color::Rgb(14, 40, 74), Color::Rgb(120, 210, 250), Color::Rgb(235, 250, 255)}; }
Palette StonePalette() { return {Color::Rgb(40, 32, 26), Color::Rgb(150, 128, 104), Color::Rgb(215, 198, 170)}; }
Palette ColdPalette() { return {Color::Rgb(26, 30, 70), Color::Rgb(165, 180, 250), Color::Rgb(236, 240, 255)}; }
Palette PoisonPalette() { return {Color::Rgb(16, 46, 14), Color::Rgb(100, 215, 60), Color::Rgb(205, 255, 140)}; }
Palette HastePalette() { return {Color::Rgb(70, 56, 8), Color::Rgb(250, 220, 60), Color::Rgb(255, 250, 190)}; }
Palette EmpowerPalette() { return {Color::Rgb(70, 10, 10), Color::Rgb(235, 70, 60), Color::Rgb(255, 190, 150)}; }
Palette WarpPalette() { return {Color::Rgb(34, 12, 66), Color::Rgb(175, 105, 250), Color::Rgb(232, 200, 255)}; }
Palette PactPalette() { return {Color::Rgb(30, 2, 8), Color::Rgb(165, 14, 40), Color::Rgb(245, 90, 100)}; }
Palette HealPalette() { return {Color::Rgb(10, 56, 34), Color::Rgb(120, 235, 160), Color::Rgb(235, 255, 235)}; }

// Replaces the alpha instead of scaling it; the alpha c came with is lost.
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Image2D IconFrame(const Palette& p, int size) {
    const float s = static_cast<float>(size);
    Image2D img(size, size);
    // Insets are fixed pixels while corner radii follow the size. At 128 the outer plate spans 2
    // to 126 and the inner one 6 to 122, leaving a 4-pixel border.
    img.FillRoundedRect({2, 2}, {s - 4, s - 4}, s * 0.18f, Paint::Solid(Mix(p.dark, Color::Black(), 0.4f)));
    img.FillRoundedRect({6, 6}, {s - 12, s - 12}, s * 0.15f,
                        Paint::Radial({s * 0.5f, s * 0.42f}, s * 0.62f, Mix(p.dark, p.main, 0.45f), p.dark));
    // A thin lit rim along the top edge.
    img.DrawLine({s * 0.22f, 8.5f}, {s * 0.78f, 8.5f}, 2.0f, Paint::Solid(WithAlpha(p.light, 0.35f)));
    return img;
}

Image2D FinishIcon(const Image2D& frame, Image2D symbol, const Palette& p) {
    // The symbol is a by-value copy, so the caller's layer keeps no glow. Glowing after the
    // composite would follow the plate's outline, not the symbol's.
    symbol.Glow(6, WithAlpha(p.light, 0.9f), 0.8f);
    Image2D out = frame;
    out.Composite(symbol, 0, 0);
    return out;
}

void Orb(Image2D& img, Vec2 centre, float radius, const Palette& p) {
    // The halo needs room of 1.35 times the radius: an orb of radius 22 reaches about 30 pixels
    // from its centre.
    img.FillCircle(centre, radius * 1.35f, Paint::Radial(centre, radius * 1.35f, WithAlpha(p.main, 0.45f), WithAlpha(p.main, 0)));
    img.FillCircle(centre, radius, Paint::Radial({centre.x - radius * 0.3f, centre.y - radius * 0.3f}, radius * 1.3f, p.light, p.main));
    img.FillCircle({centre.x - radius * 0.35f, centre.y - radius * 0.35f}, radius * 0.28f,
                   Paint::Solid(WithAlpha(Color::White(), 0.7f)));
}

void Flame(Image2D& img, Vec2 head, Vec2 tip, float width, const Palette& p) {
    const Vec2 axis = tip - head;
    const float len = axis.Length();
    // Divides by the length, so head and tip must be different points.
    const Vec2 dir = axis * (1.0f / len);
    const Vec2 side{-dir.y, dir.x};
    auto layer = [&](float scale, const Paint& paint) {
        std::vector<Vec2> pts;
        const int n = 24;
        for (int i = 0; i <= n; ++i) {  // the round head
            // The angle runs from 90 to 270 degrees, where the cosine is not positive, so the arc
            // bulges away from the tip. It ends on the -side edge, where the next loop must carry
            // on, or the outline would cross itself.
            const float a = kPi * 0.5f + kPi * static_cast<float>(i) / n;
            const Vec2 local{std::cos(a) * width * scale, std::sin(a) * width * scale};
            pts.push_back(head + dir * (local.x * 0.6f) + side * local.y);
        }
        for (int i = 1; i < 8; ++i) {  // wavy sides narrowing to the tip
            const float t = static_cast<float>(i) / 8;
            const float w = width * scale * (1 - t) * (1 + 0.18f * std::sin(t * 9));
            pts.push_back(head + dir * (len * scale * t) - side * w);
        }
        pts.push_back(head + dir * (len * scale));
        for (int i = 7; i >= 1; --i) {
            const float t = static_cast<float>(i) / 8;
            const float w = width * scale * (1 - t) * (1 + 0.18f * std::cos(t * 11));
            pts.push_back(head + dir * (len * scale * t) + side * w);
        }
        img.FillPolygon(pts, paint);
    };
    // Scale shrinks length and width about the same head, so a flame 80 long gets a white core 32
    // long. The largest layer goes first, or it would cover the others.
    layer(1.0f, Paint::Linear(head, p.main, tip, WithAlpha(Mix(p.main, p.dark, 0.5f), 0.2f)));
    layer(0.7f, Paint::Linear(head, Mix(p.light, p.main, 0.3f), tip, WithAlpha(p.main, 0.3f)));
    layer(0.4f, Paint::Solid(WithAlpha(Color::White(), 0.85f)));
}

void Rock(Image2D& img, Vec2 centre, float radius, const Palette& p, int seed) {
    std::vector<Vec2> outline;
    const int n = 11;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / n;
        // Jitter stays between 0.64 and 1, so the outline never passes the given radius. Equal
        // seeds repeat the same rock.
        const float jitter = 0.82f + 0.18f * std::sin(static_cast<float>(i * 7 + seed * 3));
        outline.push_back({centre.x + std::cos(a) * radius * jitter, centre.y + std::sin(a) * radius * jitter});
    }
    img.FillPolygon(outline, Paint::Radial({centre.x - radius * 0.35f, centre.y - radius * 0.4f}, radius * 1.6f, p.light,
                                           Mix(p.main, p.dark, 0.35f)));
    img.DrawPolyline(outline, std::max(1.5f, radius * 0.07f), Paint::Solid(Mix(p.dark, p.main, 0.2f)), true);
    const Paint crack = Paint::Solid(WithAlpha(p.dark, 0.8f));
    const float r = radius;
    img.DrawPolyline({{centre.x - r * 0.1f, centre.y - r * 0.2f}, {centre.x + r * 0.15f, centre.y + r * 0.05f},
                      {centre.x + r * 0.05f, centre.y + r * 0.35f}},
                     std::max(1.0f, r * 0.05f), crack);
    img.DrawLine({centre.x + r * 0.15f, centre.y + r * 0.05f}, {centre.x + r * 0.45f, centre.y - r * 0.05f},
                 std::max(1.0f, r * 0.04f), crack);
}

void Crystal(Image2D& img, Vec2 base, Vec2 tip, float width, const Palette& p) {
    const Vec2 axis = tip - base;
    const Vec2 dir = axis * (1.0f / axis.Length());
    // Width is measured from the axis to one shoulder, so the crystal is twice that across. With y
    // growing downwards, a crystal pointing up gets side (width, 0), which puts the light facet on
    // the right.
    const Vec2 side{-dir.y * width, dir.x * width};
    const Vec2 shoulder = base + axis * 0.35f;
    const std::vector<Vec2> left = {base, shoulder + side, tip};
    const std::vector<Vec2> right = {base, shoulder - side, tip};
    img.FillPolygon({base, shoulder + side, tip, shoulder - side}, Paint::Solid(p.main));
    img.FillPolygon(left, Paint::Linear(base, p.light, tip, Mix(p.light, p.main, 0.4f)));
    img.FillPolygon(right, Paint::Linear(base, Mix(p.main, p.dark, 0.3f), tip, p.main));
    img.DrawPolyline({base, shoulder + side, tip, shoulder - side}, std::max(1.2f, width * 0.08f),
                     Paint::Solid(WithAlpha(Color::White(), 0.7f)), true);
}

std::vector<Vec2> StarPoints(Vec2 centre, float outer, float inner, int points) {
    std::vector<Vec2> pts;
    // An inner radius of 0 gives a plain polygon. Otherwise outer and inner corners alternate: 8
    // points make 16 corners, 22.5 degrees apart.
    const int n = inner > 0 ? points * 2 : points;
    for (int i = 0; i < n; ++i) {
        const float r = (inner > 0 && i % 2 == 1) ? inner : outer;
        const float a = -kPi * 0.5f + 2 * kPi * static_cast<float>(i) / n;
        pts.push_back({centre.x + std::cos(a) * r, centre.y + std::sin(a) * r});
    }
    return pts;
}

}  // namespace spell_art
