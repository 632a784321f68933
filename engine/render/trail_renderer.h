#pragma once
// A ribbon that follows its object: every frame the object's position is recorded, points older
// than `time` seconds drop off, and the ribbon narrows and fades from head to tail.
#include <deque>

#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public ComponentT<TrailRenderer, Renderer> {
public:
    float time = 1.0f;  // seconds a point stays
    float startWidth = 0.2f;  // at the head (the object)
    float endWidth = 0.0f;    // at the tail
    Color startColor = Color::White();
    Color endColor = {1, 1, 1, 0};
    float minVertexDistance = 0.05f;  // world units between recorded points
    bool emitting = true;

    void OnStart() override;
    void OnUpdate() override;
    void Draw(Painter& painter) const override;

    // Points recorded so far (the head is drawn at the object too).
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vec3 GetPosition(int index) const;
    void Clear() { points_.clear(); }

private:
    struct Point {
        Vec3 position;
        double born;
    };
    void Record();
    std::deque<Point> points_;
};

}  // namespace engine
