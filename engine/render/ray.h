#pragma once
// A ray and a plane, for turning screen points into points on a drawing plane.
#include "engine/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin{};
    Vec3 direction{0, 0, 1};  // unit length
    Ray() = default;
    Ray(Vec3 o, Vec3 d) : origin(o), direction(d.Normalized()) {}
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The points p with Dot(normal, p) + distance == 0.
struct Plane {
    Vec3 normal{0, 0, 1};
    float distance = 0;
    Plane() = default;
    Plane(Vec3 inNormal, float d) : normal(inNormal.Normalized()), distance(d) {}
    Plane(Vec3 inNormal, Vec3 inPoint) : normal(inNormal.Normalized()), distance(-normal.Dot(inPoint)) {}

    float GetDistanceToPoint(Vec3 p) const { return normal.Dot(p) + distance; }
    // True when the ray meets the plane in front of its origin; `enter` is the distance along
    // the ray (0 and false when parallel; negative and false when the plane is behind).
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
