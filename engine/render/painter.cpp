/*
 * Collects shapes as triangles in target pixels and passes them to the backend in batches. Each
 * shape first calls Use(), which may send the pending batch, then appends vertices through Make()
 * and indices offset to its own first vertex. Triangles wait here until the sprite changes, the
 * batch fills up, or Flush() or the destructor runs, so flush before changing backend state such
 * as the clip.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr size_t kMaxBatchVertices = 16384;
}

Painter::Painter(RenderBackend& backend, Affine2 toPixels) : backend_(&backend), toPixels_(toPixels) {}

Painter::~Painter() { Flush(); }

// Transform and alpha are applied as each vertex is made, so changing either affects later shapes
// only and needs no flush.
Vertex Painter::Make(Vec2 unitPos, Color color, Vec2 uv) const {
    color.a *= alpha;
    return {toPixels_.Apply(unitPos), color, uv};
}

void Painter::Use(const Sprite* sprite) {
    // The size is checked before a shape is added, so a batch can pass the limit by one shape but
    // no shape is split. Callers must read their base index after this call, since a flush empties
    // the vertices.
    if (sprite != batchSprite_ || vertices_.size() >= kMaxBatchVertices) Flush();
    batchSprite_ = sprite;
}

void Painter::Flush() {
    if (!indices_.empty()) backend_->DrawTriangles(batchSprite_, vertices_, indices_);
    vertices_.clear();
    indices_.clear();
}

void Painter::Quad(const Sprite* sprite, const std::array<Vec2, 4>& c, Color color, Vec2 uvTL, Vec2 uvBR) {
    if (color.a * alpha <= 0) return;
    // Corners start at the bottom-left while uv starts at the image's top-left, so the bottom
    // corners take uvBR.y.
    const Vertex v[4] = {Make(c[0], color, {uvTL.x, uvBR.y}), Make(c[1], color, {uvBR.x, uvBR.y}),
                         Make(c[2], color, {uvBR.x, uvTL.y}), Make(c[3], color, {uvTL.x, uvTL.y})};
    // Off the target: nothing to send.
    const float w = static_cast<float>(backend_->width()), h = static_cast<float>(backend_->height());
    // Skipped only when all four corners lie beyond the same edge; a quad larger than the target
    // has corners past different edges and is kept.
    auto all = [&](auto outside) { return outside(v[0]) && outside(v[1]) && outside(v[2]) && outside(v[3]); };
    if (all([](const Vertex& p) { return p.position.x < 0; }) || all([&](const Vertex& p) { return p.position.x > w; }) ||
        all([](const Vertex& p) { return p.position.y < 0; }) || all([&](const Vertex& p) { return p.position.y > h; }))
        return;
    Use(sprite);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Painter::Rect(Vec2 min, Vec2 size, Color color, const Sprite* sprite) {
    Quad(sprite, {min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}}, color);
}

// widths and colors are read by point index, so each needs at least as many entries as pts.
void Painter::Ribbon(const std::vector<Vec2>& pts, const std::vector<float>& widths, const std::vector<Color>& colors) {
    if (pts.size() < 2) return;
    Use(nullptr);
    // A one-pixel fringe that fades out on both sides stands in for anti-aliasing.
    const float pixel = 1.0f / std::max(std::sqrt(std::fabs(toPixels_.a * toPixels_.d - toPixels_.b * toPixels_.c)), 1e-6f);
    const int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // The side direction at a joint halves the angle between its segments; the width
        // along it grows so that both segments keep their width (up to twice at sharp turns).
        auto unit = [](Vec2 d) {
            const float l = d.Length();
            return l > 1e-6f ? d * (1.0f / l) : Vec2{0, 0};
        };
        const Vec2 in = unit(pts[i] - pts[i > 0 ? i - 1 : i]), out = unit(pts[i + 1 < pts.size() ? i + 1 : i] - pts[i]);
        Vec2 dir = unit(in + out);
        // The sum is zero when the line doubles back or neighbouring points coincide; fall back to
        // one segment's direction, or to x if neither has length.
        if (dir.Length() == 0) dir = in.Length() > 0 ? in : (out.Length() > 0 ? out : Vec2{1, 0});
        const Vec2 normal{-dir.y, dir.x};
        const Vec2 segment = out.Length() > 0 ? out : in;
        // For a right-angle turn this is about 0.71, so the joint is stretched by about 1.41.
        const float along = std::fabs(normal.x * -segment.y + normal.y * segment.x);  // cos of the half turn
        const float stretch = 1.0f / std::max(along, 0.5f);
        // Half a pixel comes off each side so the fringe straddles the true edge: width 0.1 with a
        // 0.02 pixel gives a core to 0.04 and a fringe to 0.06.
        const float half = std::max(widths[i] * 0.5f - pixel * 0.5f, 0.0f) * stretch;
        const Vec2 inner = normal * half, outer = normal * (half + pixel * stretch);
        const Color clear{colors[i].r, colors[i].g, colors[i].b, 0};
        vertices_.push_back(Make(pts[i] + outer, clear, {}));
        vertices_.push_back(Make(pts[i] + inner, colors[i], {}));
        vertices_.push_back(Make(pts[i] - inner, colors[i], {}));
        vertices_.push_back(Make(pts[i] - outer, clear, {}));
    }
    for (int i = 0; i + 1 < static_cast<int>(pts.size()); ++i) {
        // Each point owns four vertices across the strip, so point i starts at base + 4 * i and w
        // is the next point's row.
        const int v = base + 4 * i, w = v + 4;
        for (int k = 0; k < 3; ++k)  // fringe, core, fringe
            for (int idx : {v + k, v + k + 1, w + k + 1, v + k, w + k + 1, w + k}) indices_.push_back(idx);
    }
}

void Painter::Fan(const Sprite* sprite, Vec2 centre, Vec2 centreUv, const std::vector<Vec2>& rim,
                  const std::vector<Vec2>& rimUv, Color color) {
    if (rim.size() < 2 || color.a * alpha <= 0) return;
    Use(sprite);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back(Make(centre, color, centreUv));
    for (size_t i = 0; i < rim.size(); ++i) vertices_.push_back(Make(rim[i], color, i < rimUv.size() ? rimUv[i] : Vec2{}));
    // The rim is not closed here: n points give n - 1 triangles, so a full outline must repeat its
    // first point.
    for (int i = 0; i + 1 < static_cast<int>(rim.size()); ++i)
        for (int k : {0, i + 1, i + 2}) indices_.push_back(base + k);
}

void Painter::Disc(Vec2 centre, float radius, Color color, int segments) {
    std::vector<Vec2> rim;
    // Runs to segments inclusive so that the last rim point meets the first and closes the disc.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        rim.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
    Fan(nullptr, centre, {}, rim, {}, color);
}

void Painter::Triangles(const Sprite* sprite, const std::vector<Vertex>& vertices, const std::vector<int>& indices) {
    Use(sprite);
    const int base = static_cast<int>(vertices_.size());
    for (const Vertex& v : vertices) vertices_.push_back(Make(v.position, v.color, v.uv));
    for (int i : indices) indices_.push_back(base + i);
}

}  // namespace engine
