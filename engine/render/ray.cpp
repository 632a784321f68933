/*
 * Puts the ray's point at distance t into the plane equation and solves for t; only positive t
 * hits.
 */
#include "engine/render/ray.h"

#include <cmath>

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = normal.Dot(ray.direction);
    const float dist = -normal.Dot(ray.origin) - distance;
    if (std::fabs(along) < 1e-6f) {
        enter = 0;
        return false;
    }
    enter = dist / along;
    return enter > 0;
}

}  // namespace engine
