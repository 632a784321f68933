/*
 * Turns a raw drawing into a verdict on whether it may cast. JudgeDrawing first weighs the raw
 * points by count and extent, then resamples and normalises them into a candidate, asks Classify
 * for the nearest template, and finally compares the candidate's ink with that of the templates
 * sharing the winning name. The order matters: a drawing too small to be a shape never reaches the
 * recognizer. Nothing here keeps state between calls.
 */
#include "gesture/acceptance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "gesture/recognizer.h"

namespace Arcwyn::Gestures {
namespace {

constexpr float kStepsPerExtent = 64;
constexpr float kMostEvenPoints = 4096;  // a long scribble gets coarser steps, not more points

bool IsFinite(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Chosen from measurements of human drawings and synthetic scribbles (arcwyn-gestures
// acceptance): "normal" lets at least 99% of people's drawings of the shipped shapes cast and
// turns down at least 90% of the scribbles; in the order of Strictness.
constexpr float kThresholds[] = {0.93f, 0.90f, 0.87f};

double PathLength(std::span<const Point> points) {
    double length = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        // The jump from one stroke's end to the next one's start was not drawn, so it adds no
        // length.
        if (points[i].strokeId != points[i - 1].strokeId) continue;
        length += std::hypot(static_cast<double>(points[i].x) - points[i - 1].x,
                             static_cast<double>(points[i].y) - points[i - 1].y);
    }
    return length;
}

// The longest path among the templates of each name.
float MostInkOf(const std::string& name, std::span<const GestureTemplate> trainingSet) {
    float most = 0;
    for (const GestureTemplate& t : trainingSet)
        if (t.name() == name) most = std::max(most, InkOf(t));
    return most;
}

}  // namespace

// The enumerator's value is the index, so the table and Strictness must keep the same order and
// size.
float AcceptanceThreshold(Strictness strictness) { return kThresholds[static_cast<int>(strictness)]; }

float DrawingExtent(std::span<const Point> drawing) {
    float min_x = std::numeric_limits<float>::max(), max_x = std::numeric_limits<float>::lowest();
    float min_y = min_x, max_y = max_x;
    bool any = false;
    for (const Point& p : drawing) {
        if (!IsFinite(p)) continue;
        any = true;
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    if (!any) return 0;
    return std::max(max_x - min_x, max_y - min_y);
}

std::vector<Point> EvenlySpaced(std::span<const Point> drawing) {
    std::vector<Point> finite;
    finite.reserve(drawing.size());
    std::copy_if(drawing.begin(), drawing.end(), std::back_inserter(finite), IsFinite);
    const double extent = DrawingExtent(finite);
    const double path = PathLength(finite);
    // A tap or coinciding points have no path to walk, and a step of zero would never advance the
    // loop below.
    if (extent <= 0 || path <= 0) return finite;
    // The larger step wins: at extent 1 and path 100, 1/64 is about 0.016 but 100/4096 about
    // 0.024, so the cap decides. It takes over once the path exceeds 64 extents.
    const double step = std::max(extent / kStepsPerExtent, path / kMostEvenPoints);

    std::vector<Point> out;
    out.reserve(static_cast<size_t>(path / step) + 16);
    double carried = 0;  // path walked since the last point put out
    for (size_t i = 0; i < finite.size(); ++i) {
        const Point& p = finite[i];
        const bool starts_stroke = i == 0 || p.strokeId != finite[i - 1].strokeId;
        const bool ends_stroke = i + 1 == finite.size() || finite[i + 1].strokeId != p.strokeId;
        if (starts_stroke) {
            out.push_back(p);
            carried = 0;
            continue;
        }
        const Point& from = finite[i - 1];
        const double dx = static_cast<double>(p.x) - from.x, dy = static_cast<double>(p.y) - from.y;
        const double length = std::hypot(dx, dy);
        // The distance left over from the last segment counts towards this one. With step 1 and
        // length 2.5, points fall at 1 and 2 and 0.5 is carried, so the next segment's first point
        // comes 0.5 along it.
        double at = step - carried;  // along this segment, where the next point falls
        while (at <= length) {
            const double t = at / length;
            out.push_back({static_cast<float>(from.x + t * dx), static_cast<float>(from.y + t * dy), p.strokeId});
            at += step;
        }
        carried = length - (at - step);
        // The stroke's end is kept even when it falls between steps, but not twice when the loop
        // has just put it out.
        if (ends_stroke && !(out.back() == p)) out.push_back(p);
    }
    return out;
}

GestureTemplate TemplateFromDrawing(std::span<const Point> drawing, std::string name) {
    return GestureTemplate(EvenlySpaced(drawing), std::move(name));
}

float InkOf(const GestureTemplate& cloud) { return static_cast<float>(PathLength(cloud.points())); }

Judgement JudgeDrawing(std::span<const Point> drawing, std::span<const GestureTemplate> trainingSet,
                       const AcceptanceRules& rules) {
    Judgement j;
    const auto finite = std::count_if(drawing.begin(), drawing.end(), IsFinite);
    const float extent = DrawingExtent(drawing);
    // An extent of 0 needs its own test, because it passes the default minExtent of 0.
    if (finite < kMinPoints || !(extent >= rules.minExtent) || extent <= 0) {
        j.verdict = Verdict::TooSmall;
        return j;
    }
    const GestureTemplate candidate = TemplateFromDrawing(drawing, "");
    j.nearest = Classify(candidate, trainingSet);
    if (j.nearest.name == kNoMatch || j.nearest.score < rules.threshold) {
        j.verdict = Verdict::NotClose;
    } else if (InkOf(candidate) > kInkAllowance * MostInkOf(j.nearest.name, trainingSet)) {
        // Both inks come from normalised clouds, so drawn size drops out: if the longest template
        // path is 3.0, anything above 3.6 ends here.
        j.verdict = Verdict::TooBusy;
    } else {
        j.verdict = Verdict::Casts;
    }
    return j;
}

}  // namespace Arcwyn::Gestures
