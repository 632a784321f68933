/*
 * Turns corners and formulas into strokes of closely spaced points, and whole drawings into
 * numbered gesture points of a set size. Strokes are built first, in free units; turning and
 * stretching work on finished drawings about the origin; Place comes last, because it measures the
 * box of what it is given. Place also cancels earlier offsets and even scaling, so only
 * proportions, angles and point order carry through to its result.
 */
#include "tools/gesture_templates/shape_kit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gesture_templates {
namespace {

constexpr double kPi = 3.14159265358979323846;

Vec Lerp(Vec a, Vec b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
double Distance(Vec a, Vec b) { return std::hypot(b.x - a.x, b.y - a.y); }

// When s already has points, its last one must be a, which is then skipped so that joined pieces
// hold no doubled point. The step is an upper limit: a length of 0.2 at step 0.08 gives 3
// intervals of about 0.067.
void AppendLine(Stroke& s, Vec a, Vec b, double step) {
    const int n = std::max(1, static_cast<int>(std::ceil(Distance(a, b) / step)));
    for (int i = s.empty() ? 0 : 1; i <= n; ++i) s.push_back(Lerp(a, b, static_cast<double>(i) / n));
}

// A quadratic curve from a through the corner c to b, standing in for a rounded corner.
void AppendRoundCorner(Stroke& s, Vec a, Vec c, Vec b, double step) {
    // The way round by the corner is never shorter than the curve, so the count errs towards
    // closer points. The start a is left out, being in the stroke already.
    const double length = Distance(a, c) + Distance(c, b);
    const int n = std::max(2, static_cast<int>(std::ceil(length / step)));
    for (int i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        s.push_back(Lerp(Lerp(a, c, t), Lerp(c, b, t), t));
    }
}

}  // namespace

Stroke Polyline(const std::vector<Vec>& corners, double cornerRadius, double step) {
    Stroke s;
    if (corners.size() < 2) return corners;
    Vec from = corners[0];
    s.push_back(from);
    for (size_t i = 1; i + 1 < corners.size(); ++i) {
        const Vec c = corners[i];
        const double in = Distance(corners[i - 1], c);
        const double out = Distance(c, corners[i + 1]);
        // Half of each side at most, so the roundings at both ends of a side cannot overlap: with
        // radius 0.3, a side 0.5 long gives 0.25 to each.
        const double r = std::min({cornerRadius, in / 2, out / 2});
        // Taken for sharp corners and for repeated corner points, whose zero length would
        // otherwise be a divisor below.
        if (r <= 0) {
            AppendLine(s, from, c, step);
            from = c;
            continue;
        }
        const Vec enter = Lerp(c, corners[i - 1], r / in);
        const Vec leave = Lerp(c, corners[i + 1], r / out);
        AppendLine(s, from, enter, step);
        AppendRoundCorner(s, enter, c, leave, step);
        from = leave;
    }
    AppendLine(s, from, corners.back(), step);
    return s;
}

Stroke Curve(const std::function<Vec(double)>& f, double t0, double t1, double step) {
    // Measure the curve finely, then place points at even arc length.
    constexpr int kFine = 2000;
    std::vector<Vec> fine;
    std::vector<double> along{0};
    for (int i = 0; i <= kFine; ++i) {
        fine.push_back(f(t0 + (t1 - t0) * i / kFine));
        if (i > 0) along.push_back(along.back() + Distance(fine[static_cast<size_t>(i) - 1], fine.back()));
    }
    // A unit circle at step 0.08 measures about 6.283, so it gets 79 intervals and 80 points.
    const int n = std::max(2, static_cast<int>(std::ceil(along.back() / step)));
    Stroke s;
    // Targets only grow, so j moves forward through the fine samples once and is not reset.
    size_t j = 0;
    for (int i = 0; i <= n; ++i) {
        const double target = along.back() * i / n;
        while (j + 1 < along.size() - 1 && along[j + 1] < target) ++j;
        // Zero where the curve stands still between two samples; the guard then takes the first of
        // them instead of dividing by zero.
        const double span = along[j + 1] - along[j];
        s.push_back(Lerp(fine[j], fine[j + 1], span > 0 ? (target - along[j]) / span : 0));
    }
    return s;
}

Stroke Arc(Vec centre, Vec radii, double startDegrees, double sweepDegrees, double step) {
    const double a0 = startDegrees * kPi / 180, a1 = (startDegrees + sweepDegrees) * kPi / 180;
    return Curve([&](double a) { return Vec{centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)}; },
                 a0, a1, step);
}

Stroke Reversed(Stroke s) {
    std::reverse(s.begin(), s.end());
    return s;
}

Drawing Rotated(Drawing d, double degrees) {
    // Positive degrees turn anticlockwise with y up. The new pair is complete before it is
    // assigned, so both parts use the old x and y.
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    for (Stroke& stroke : d) {
        for (Vec& v : stroke) v = {v.x * c - v.y * s, v.x * s + v.y * c};
    }
    return d;
}

Drawing Stretched(Drawing d, double sx, double sy) {
    for (Stroke& stroke : d) {
        for (Vec& v : stroke) v = {v.x * sx, v.y * sy};
    }
    return d;
}

std::vector<Arcwyn::Gestures::Point> Place(const Drawing& d, double size, Vec centre) {
    double min_x = std::numeric_limits<double>::max(), max_x = -min_x, min_y = min_x, max_y = -min_x;
    for (const Stroke& s : d) {
        for (const Vec& v : s) {
            min_x = std::min(min_x, v.x);
            max_x = std::max(max_x, v.x);
            min_y = std::min(min_y, v.y);
            max_y = std::max(max_y, v.y);
        }
    }
    // The floor keeps a drawing whose points all coincide from dividing by zero; it lands on the
    // centre. A drawing without points gives an empty result.
    const double side = std::max({max_x - min_x, max_y - min_y, 1e-9});
    // One factor serves both axes, so proportions stay: a drawing 2 wide and 1.8 high at size 3.5
    // gets 1.75 and ends up 3.5 by 3.15.
    const double k = size / side;
    std::vector<Arcwyn::Gestures::Point> out;
    for (size_t s = 0; s < d.size(); ++s) {
        for (const Vec& v : d[s]) {
            // Rounded to what a fight records (millimetre-ish world precision) so files stay short.
            const double x = centre.x + (v.x - (min_x + max_x) / 2) * k;
            const double y = centre.y + (v.y - (min_y + max_y) / 2) * k;
            out.push_back({static_cast<float>(std::round(x * 1000) / 1000), static_cast<float>(std::round(y * 1000) / 1000),
                           static_cast<int32_t>(s)});
        }
    }
    return out;
}

}  // namespace gesture_templates
