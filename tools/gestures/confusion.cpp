/*
 * Makes randomly distorted copies of drawings and counts how often the classifier names them
 * wrongly. MeasureConfusion takes each template out of the set in turn, classifies its copies from
 * Distort against the rest and tallies the misses by name pair and by path. MostConfused then
 * orders the name pairs for printing. One generator runs through all copies, so adding a template
 * or changing the sample count alters the copies that come after it.
 */
#include "tools/gestures/confusion.h"

#include <algorithm>
#include <cmath>

#include "gesture/recognizer.h"

namespace gesture_tool {

using Arcwyn::Gestures::Point;

std::vector<Point> Distort(const std::vector<Point>& points, const DistortionOptions& options, std::mt19937& rng) {
    if (points.empty()) return points;
    float min_x = points[0].x, max_x = points[0].x, min_y = points[0].y, max_y = points[0].y;
    for (const Point& p : points) {
        min_x = std::min(min_x, p.x);
        max_x = std::max(max_x, p.x);
        min_y = std::min(min_y, p.y);
        max_y = std::max(max_y, p.y);
    }
    // The larger side sets the scale of noise and warp, so the same options distort a small
    // drawing and a big one in proportion.
    const float size = std::max(max_x - min_x, max_y - min_y);
    const float cx = (min_x + max_x) / 2, cy = (min_y + max_y) / 2;

    std::uniform_real_distribution<float> unit(-1, 1);
    // The jitter's standard deviation is a quarter of the warp's amplitude: for a drawing 100
    // units across and noise 0.04, they are 1 and 4 units.
    std::normal_distribution<float> jitter(0, options.noise * size / 4);
    const float angle = unit(rng) * options.maxRotationDegrees * 3.14159265f / 180;
    const float sx = 1 + unit(rng) * options.maxScaleChange, sy = 1 + unit(rng) * options.maxScaleChange;
    const float c = std::cos(angle), s = std::sin(angle);
    // An unsteady hand bends the whole figure a little: a smooth warp of the plane, different
    // for every copy, on top of the jitter of single points.
    const float warp = options.noise * size;
    std::uniform_real_distribution<float> frequency(0.3f, 1.2f);
    // Each frequency is in waves per larger side, so with at most 1.2 along an axis, neighbouring
    // points bend together instead of scattering.
    const float fx1 = frequency(rng), fy1 = frequency(rng), fx2 = frequency(rng), fy2 = frequency(rng);
    const float phase_x = unit(rng) * 3.14159265f, phase_y = unit(rng) * 3.14159265f;

    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points) {
        const float u = (p.x - cx) / size, v = (p.y - cy) / size;  // about -0.5 .. 0.5
        const float bend_x = warp * std::sin(2 * 3.14159265f * (fx1 * u + fy1 * v) + phase_x);
        const float bend_y = warp * std::sin(2 * 3.14159265f * (fx2 * u - fy2 * v) + phase_y);
        const float x = (p.x - cx) * sx + bend_x + jitter(rng);
        const float y = (p.y - cy) * sy + bend_y + jitter(rng);
        // Stretch, warp and jitter are applied relative to the centre, and the turn comes last,
        // about that same centre. The stroke id is carried over so that separate strokes stay
        // separate.
        out.push_back({cx + x * c - y * s, cy + x * s + y * c, p.strokeId});
    }
    return out;
}

std::vector<std::pair<std::pair<std::string, std::string>, int>> ConfusionReport::MostConfused() const {
    std::vector<std::pair<std::pair<std::string, std::string>, int>> out(mistakes.begin(), mistakes.end());
    // The copy arrives in the map's key order and the sort is stable, so pairs with equal counts
    // stay alphabetical.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

ConfusionReport MeasureConfusion(const std::vector<LoadedGesture>& gestures, int samplesPerTemplate,
                                 const DistortionOptions& options, uint32_t seed) {
    const Arcwyn::Gestures::TrainingSet all = TemplatesOf(gestures);
    std::mt19937 rng(seed);
    ConfusionReport report;
    for (size_t left_out = 0; left_out < gestures.size(); ++left_out) {
        Arcwyn::Gestures::TrainingSet rest = all;
        // The index fits because TemplatesOf keeps the order of the gestures. Other templates of
        // the same name remain and are what a copy should match; a name with a single template has
        // nothing left to match.
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(left_out));
        const std::string& truth = gestures[left_out].drawing.name;
        for (int n = 0; n < samplesPerTemplate; ++n) {
            const Arcwyn::Gestures::GestureTemplate candidate(Distort(gestures[left_out].drawing.points, options, rng), "");
            const std::string answer = Arcwyn::Gestures::Classify(candidate, rest).name;
            ++report.samples;
            if (answer == truth) {
                ++report.correct;
            } else {
                ++report.mistakes[{truth, answer}];
                ++report.missesByTemplate[gestures[left_out].path];
            }
        }
    }
    return report;
}

}  // namespace gesture_tool
