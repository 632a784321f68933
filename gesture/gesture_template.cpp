#include "gesture/gesture_template.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace Arcwyn::Gestures {
namespace {

struct Vec {
    double x = 0;
    double y = 0;
};

bool IsFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Scales by the larger side of the bounding box (keeping the aspect) and moves the centroid of
// the raw points to the origin. Worked in double so huge coordinates cannot overflow.
std::vector<Vec> ScaleAndCentre(std::span<const Point> points) {
    double min_x = points[0].x, max_x = points[0].x;
    double min_y = points[0].y, max_y = points[0].y;
    for (const Point& p : points) {
        min_x = std::min<double>(min_x, p.x);
        max_x = std::max<double>(max_x, p.x);
        min_y = std::min<double>(min_y, p.y);
        max_y = std::max<double>(max_y, p.y);
    }
    const double side = std::max(max_x - min_x, max_y - min_y);
    const double scale = side > 0 ? side : 1.0;

    std::vector<Vec> out;
    out.reserve(points.size());
    Vec centroid;
    for (const Point& p : points) {
        out.push_back({(p.x - min_x) / scale, (p.y - min_y) / scale});
        centroid.x += out.back().x;
        centroid.y += out.back().y;
    }
    centroid.x /= static_cast<double>(out.size());
    centroid.y /= static_cast<double>(out.size());
    for (Vec& v : out) {
        v.x -= centroid.x;
        v.y -= centroid.y;
    }
    return out;
}

GestureTemplate::Cloud NormalisePoints(std::span<const Point> rawPoints) {
    GestureTemplate::Cloud cloud{};
    // A point that is not a place (infinite or NaN) cannot be part of a drawing.
    std::vector<Point> points;
    points.reserve(rawPoints.size());
    std::copy_if(rawPoints.begin(), rawPoints.end(), std::back_inserter(points), IsFinite);
    if (points.empty()) return cloud;

    const std::vector<Vec> scaled = ScaleAndCentre(points);

    // Path segments join consecutive points of the same stroke; the jump to a new stroke is
    // not path, and neither is a segment of zero length.
    struct Segment {
        size_t from;
        double length;
    };
    std::vector<Segment> segments;
    double path_length = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i].strokeId != points[i - 1].strokeId) continue;
        const double length = std::hypot(scaled[i].x - scaled[i - 1].x, scaled[i].y - scaled[i - 1].y);
        if (length <= 0) continue;
        segments.push_back({i - 1, length});
        path_length += length;
    }
    if (segments.empty()) {
        for (Point& p : cloud) p = {0, 0, points.front().strokeId};
        return cloud;
    }

    // Point k lies k/(n-1) of the way along the path; the last one is the path's end.
    const double interval = path_length / (GestureTemplate::kPointCount - 1);
    size_t segment = 0;
    double walked = 0;  // path length before `segment`
    for (int k = 0; k < GestureTemplate::kPointCount; ++k) {
        const double target = k == GestureTemplate::kPointCount - 1 ? path_length : k * interval;
        while (segment + 1 < segments.size() && walked + segments[segment].length < target) {
            walked += segments[segment].length;
            ++segment;
        }
        const Segment& s = segments[segment];
        const double t = std::clamp((target - walked) / s.length, 0.0, 1.0);
        const Vec& a = scaled[s.from];
        const Vec& b = scaled[s.from + 1];
        cloud[static_cast<size_t>(k)] = {static_cast<float>(a.x + t * (b.x - a.x)),
                                         static_cast<float>(a.y + t * (b.y - a.y)),
                                         points[s.from].strokeId};
    }
    return cloud;
}

}  // namespace

GestureTemplate::GestureTemplate(std::span<const Point> rawPoints, std::string name)
    : name_(std::move(name)), points_(NormalisePoints(rawPoints)), bounds_(points_) {}

}  // namespace Arcwyn::Gestures
