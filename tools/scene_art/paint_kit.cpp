/*
 * Turns shapes given in figure coordinates into outlined pixels, adjusts colours and writes the
 * finished images as PNG files. The Inker methods send points through their Placement and sizes
 * through its Length, then paint ink first and fill on top. The outline is added after scaling, so
 * it keeps its width in pixels at any figure scale. Save adds to two process-wide totals, which
 * the caller reads once all the drawing is done.
 */
#include "tools/scene_art/paint_kit.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace scene_art {

namespace {
// Plain counters that are never reset, so Save must be called from one thread at a time.
int g_saved = 0;
int g_failed = 0;

std::vector<Vec2> Mapped(const Placement& at, const std::vector<Vec2>& points) {
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec2 p : points) out.push_back(at(p));
    return out;
}

// The same polygon pushed outwards from its centroid by `by` pixels (good enough for the
// convex-ish shapes the painters use).
std::vector<Vec2> Grown(const std::vector<Vec2>& points, float by) {
    Vec2 centre{};
    for (const Vec2 p : points) centre = centre + p;
    // This is the mean of the corners, not of the area, so closely spaced corners pull it towards
    // their side.
    centre = centre * (1.0f / static_cast<float>(points.size()));
    std::vector<Vec2> out;
    out.reserve(points.size());
    for (const Vec2 p : points) {
        const Vec2 d = p - centre;
        const float l = d.Length();
        // A point lying on the centre has no direction to move in and stays put, which also avoids
        // dividing by zero.
        out.push_back(l > 0 ? p + d * (by / l) : p);
    }
    return out;
}
}  // namespace

// Rotates about the figure origin, then scales, then flips y. With origin {100, 200}, scale 2 and
// 90 degrees, {10, 0} turns into {0, 10} and lands on pixel {100, 180}.
Vec2 Placement::operator()(Vec2 p) const {
    const float a = angleDegrees * engine::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    const Vec2 r{p.x * c - p.y * s, p.x * s + p.y * c};
    return {origin.x + r.x * scale, origin.y - r.y * scale};
}

Color Shade(Color c, float factor) {
    // Below 1 the channel is multiplied; above 1 it moves towards white by the excess. For 0.4,
    // factor 0.5 gives 0.2 and factor 1.5 gives 0.4 + 0.6 * 0.5 = 0.7.
    auto ch = [factor](float v) { return engine::Clamp01(factor < 1 ? v * factor : v + (1 - v) * (factor - 1)); };
    return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

Color WithAlpha(Color c, float alpha) { return {c.r, c.g, c.b, alpha}; }

Color Hex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

void Inker::Circle(Vec2 c, float r, Color fill) const {
    image.FillCircle(at(c), at.Length(r) + outline, Paint::Solid(ink));
    image.FillCircle(at(c), at.Length(r), Paint::Solid(fill));
}

void Inker::Ellipse(Vec2 c, Vec2 radii, float degrees, Color fill) const {
    const Vec2 r{at.Length(radii.x), at.Length(radii.y)};
    image.FillEllipse(at(c), {r.x + outline, r.y + outline}, Paint::Solid(ink), at.Rotation(degrees));
    image.FillEllipse(at(c), r, Paint::Solid(fill), at.Rotation(degrees));
}

void Inker::Polygon(const std::vector<Vec2>& points, Color fill) const {
    const auto mapped = Mapped(at, points);
    // Twice the outline width, because the final fill covers the half of the stroke that lies
    // inside the shape.
    image.DrawPolyline(mapped, outline * 2.0f, Paint::Solid(ink), true);
    image.FillPolygon(Grown(mapped, outline * 0.5f), Paint::Solid(ink));
    image.FillPolygon(mapped, Paint::Solid(fill));
}

void Inker::Limb(Vec2 a, Vec2 b, float thickness, Color fill) const {
    image.DrawLine(at(a), at(b), at.Length(thickness) + outline * 2, Paint::Solid(ink));
    image.DrawLine(at(a), at(b), at.Length(thickness), Paint::Solid(fill));
}

void Inker::ShadedCircle(Vec2 c, float r, Color fill) const {
    Circle(c, r, fill);
    const Vec2 centre = at(c);
    const float rr = at.Length(r);
    // Partly transparent, so it needs the solid fill beneath it. The offset is in image pixels,
    // which keeps the light at the top left however the figure leans.
    image.FillCircle(centre, rr, Paint::Radial({centre.x - rr * 0.35f, centre.y - rr * 0.4f}, rr * 1.1f,
                                               WithAlpha(Shade(fill, 1.35f), 0.9f), WithAlpha(Shade(fill, 0.7f), 0.6f)));
}

void Inker::ShadedEllipse(Vec2 c, Vec2 radii, float degrees, Color fill) const {
    Ellipse(c, radii, degrees, fill);
    const Vec2 centre = at(c);
    const float rr = at.Length(std::max(radii.x, radii.y));
    image.FillEllipse(centre, {at.Length(radii.x), at.Length(radii.y)},
                      Paint::Radial({centre.x - rr * 0.3f, centre.y - rr * 0.35f}, rr * 1.1f,
                                    WithAlpha(Shade(fill, 1.3f), 0.85f), WithAlpha(Shade(fill, 0.72f), 0.55f)),
                      at.Rotation(degrees));
}

void Inker::Dot(Vec2 c, float r, Color fill) const { image.FillCircle(at(c), at.Length(r), Paint::Solid(fill)); }

void Inker::Line(Vec2 a, Vec2 b, float thickness, Color fill) const {
    image.DrawLine(at(a), at(b), at.Length(thickness), Paint::Solid(fill));
}

void Inker::Flat(const std::vector<Vec2>& points, Color fill) const {
    image.FillPolygon(Mapped(at, points), Paint::Solid(fill));
}

bool Save(const Image2D& image, const std::string& folder, const std::string& name) {
    // The name may hold a sub-folder: "hud/gift" becomes hud/gift.png under the folder, and the
    // next step creates hud.
    const std::filesystem::path path = std::filesystem::path(folder) / (name + ".png");
    std::error_code ec;
    // The error code is not examined; if the folder could not be made, SavePng fails and that is
    // what gets reported and counted.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    if (!image.SavePng(path.string(), &error)) {
        std::fprintf(stderr, "arcwyn-scene-art: cannot write %s: %s\n", path.string().c_str(), error.c_str());
        ++g_failed;
        return false;
    }
    ++g_saved;
    return true;
}

int SavedCount() { return g_saved; }
int FailedCount() { return g_failed; }

}  // namespace scene_art
