#pragma once
// How well a set of templates tells its gestures apart: noisy, slightly rotated and scaled
// copies of every template are classified against all the other templates.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gesture/point.h"
#include "tools/gestures/gesture_set.h"

namespace gesture_tool {

struct DistortionOptions {
    float noise = 0.04f;           // how far the hand strays, as a fraction of the drawing's larger side
    float maxRotationDegrees = 8;  // each copy is turned by up to this much either way
    float maxScaleChange = 0.12f;  // and stretched on each axis by up to this fraction
};

// A copy of the drawing as a slightly different hand would make it: turned, stretched, bent
// by a smooth warp and with a little jitter at every point.
std::vector<Arcwyn::Gestures::Point> Distort(const std::vector<Arcwyn::Gestures::Point>& points,
                                             const DistortionOptions& options, std::mt19937& rng);

struct ConfusionReport {
    int samples = 0;
    int correct = 0;
    // (drawn, answered) -> count, for the wrong answers only.
    std::map<std::pair<std::string, std::string>, int> mistakes;
    // Per template (by path), how many of its copies were answered wrongly.
    std::map<std::string, int> missesByTemplate;

    double accuracy() const { return samples == 0 ? 0.0 : static_cast<double>(correct) / samples; }
    // The wrong answers, most frequent first.
    std::vector<std::pair<std::pair<std::string, std::string>, int>> MostConfused() const;
};

// `samplesPerTemplate` copies of every template, each classified against the set without it.
ConfusionReport MeasureConfusion(const std::vector<LoadedGesture>& gestures, int samplesPerTemplate,
                                 const DistortionOptions& options, uint32_t seed);

}  // namespace gesture_tool
