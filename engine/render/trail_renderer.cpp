#include "engine/render/trail_renderer.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/painter.h"

namespace engine {

void TrailRenderer::OnStart() { Record(); }

void TrailRenderer::OnUpdate() {
    const double now = Time::time();
    while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
    Record();
}

void TrailRenderer::Record() {
    if (!emitting) return;
    const Vec3 p = transform().position();
    // Closer points would pile up; the head is drawn at the object anyway.
    if (!points_.empty() && (p - points_.back().position).Length() < minVertexDistance) return;
    points_.push_back({p, Time::time()});
}

Vec3 TrailRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::Draw(Painter& painter) const {
    if (points_.empty() || time <= 0) return;
    const double now = Time::time();
    std::vector<Vec2> pts;
    std::vector<float> widths;
    std::vector<Color> colors;
    auto add = [&](Vec3 p, double born) {
        // 0 at the head, 1 when the point is about to drop off.
        const float age = Clamp01(static_cast<float>((now - born) / time));
        pts.push_back(p.XY());
        widths.push_back(Lerp(startWidth, endWidth, age));
        colors.push_back(Lerp(startColor, endColor, age));
    };
    for (const Point& p : points_) add(p.position, p.born);
    if (emitting && (transform().position() - points_.back().position).Length() > 1e-4f) add(transform().position(), now);
    // Ribbon expects tail-to-head order; the deque holds it already.
    painter.Ribbon(pts, widths, colors);
}

}  // namespace engine
