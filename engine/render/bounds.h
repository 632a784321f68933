/*
 * Keeps a box as centre and size and works out its corners when they are asked for; points on the
 * edge count as inside.
 */
#pragma once
// An axis-aligned box in world units.
#include <algorithm>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
    Vec3 center{};
    Vec3 size{};

    Vec3 extents() const { return size * 0.5f; }
    Vec3 min() const { return center - extents(); }
    Vec3 max() const { return center + extents(); }
    bool Contains(Vec3 p) const {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
    // Grows the box just enough to take in p. A default box is the point at the origin, so growing
    // one keeps the origin inside.
    void Encapsulate(Vec3 p) {
        const Vec3 lo = min(), hi = max();
        *this = FromMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                           {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
};

}  // namespace engine
