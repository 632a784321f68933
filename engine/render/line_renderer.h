#pragma once
// A polyline through positions set by game code, in world space (or in the object's local
// space when useWorldSpace is false).
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public ComponentT<LineRenderer, Renderer> {
public:
    float width = 0.1f;
    Color color = Color::White();
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last point (or the origin), or drops points from the end.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored.
    void SetPosition(int index, Vec3 position);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& positions) { positions_ = positions; }

    void Draw(Painter& painter) const override;

private:
    std::vector<Vec3> positions_;
};

}  // namespace engine
