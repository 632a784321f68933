#pragma once
// A named point cloud, normalised when it is built: scaled uniformly by the larger side of its
// bounding box, centred on the centroid of the raw points, and resampled to exactly
// kPointCount points spaced equally along the drawn path (only segments between consecutive
// points of the same stroke are path). Nothing is rotated or mirrored. A drawing with no path
// length (one point, points that all coincide, only one-point strokes) has every point at the
// origin; a bounding box of zero size is not scaled; points that are not finite are left out.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "gesture/match_bounds.h"
#include "gesture/point.h"

namespace Arcwyn::Gestures {

class GestureTemplate {
public:
    static constexpr int kPointCount = 32;
    using Cloud = std::array<Point, kPointCount>;

    GestureTemplate(std::span<const Point> rawPoints, std::string name);

    const std::string& name() const { return name_; }
    const Cloud& points() const { return points_; }
    // What the recognizer precomputes to skip hopeless comparisons.
    const MatchBounds& bounds() const { return bounds_; }

private:
    std::string name_;
    Cloud points_{};
    MatchBounds bounds_;
};

// The templates a screen compares drawings with, in load order; the order decides ties.
using TrainingSet = std::vector<GestureTemplate>;

}  // namespace Arcwyn::Gestures
