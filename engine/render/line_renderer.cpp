/*
 * Keeps a list of points and, when drawn, hands them to the painter as one ribbon with a single
 * width and colour.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/painter.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    count = std::max(count, 0);
    // Growing stacks the new points on the last one, so the added segments have no length until
    // SetPosition moves them.
    const Vec3 fill = positions_.empty() ? Vec3{} : positions_.back();
    positions_.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) return;
    positions_[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return {};
    return positions_[static_cast<size_t>(index)];
}

void LineRenderer::Draw(Painter& painter) const {
    if (positions_.size() < 2) return;
    std::vector<Vec2> pts;
    pts.reserve(positions_.size() + 1);
    for (const Vec3& p : positions_) pts.push_back((useWorldSpace ? p : transform().TransformPoint(p)).XY());
    // Repeating the first point adds the closing segment: 3 points become 4 and give 3 segments.
    if (loop) pts.push_back(pts.front());
    painter.Ribbon(pts, std::vector<float>(pts.size(), width), std::vector<Color>(pts.size(), color));
}

}  // namespace engine
