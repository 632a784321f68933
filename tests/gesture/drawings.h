/*
 * Builds raw stroke points and hands them to GestureTemplate, so tests start from the same shapes.
 * The fixed shapes take only a name, while the random ones draw from the caller's generator and
 * advance it, so an extra call changes every later drawing of that test.
 */
#pragma once
// Small drawings for the gesture tests, in world units with y up.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "gesture/gesture_template.h"

namespace testing_drawings {

using Arcwyn::Gestures::GestureTemplate;
using Arcwyn::Gestures::Point;

inline GestureTemplate Star(const std::string& name) {
    std::vector<Point> raw;
    for (int k = 0; k <= 5; ++k) {
        // Each step turns 4 pi / 5, or 144 degrees, from the top. Five steps make 720 degrees, so
        // k = 5 lands on the first point again and closes the star.
        const float angle = 1.5707964f + static_cast<float>(k) * 4.0f * 3.1415927f / 5.0f;
        raw.push_back({std::cos(angle), std::sin(angle), 0});
    }
    return GestureTemplate(raw, name);
}

inline GestureTemplate Cross(const std::string& name) {
    const std::vector<Point> raw = {{0, 0, 0}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    return GestureTemplate(raw, name);
}

inline GestureTemplate Plus(const std::string& name) {
    const std::vector<Point> raw = {{0, 0.5f, 0}, {1, 0.5f, 0}, {0.5f, 1, 1}, {0.5f, 0, 1}};
    return GestureTemplate(raw, name);
}

// One to three strokes of random points in a 4 x 3 box.
inline std::vector<Point> RandomPoints(std::mt19937& rng) {
    // A count of 1 is allowed, so one-point strokes without any length occur too.
    std::uniform_int_distribution<int> strokes(1, 3), count(1, 20);
    std::uniform_real_distribution<float> x(-2, 2), y(-1.5f, 1.5f);
    std::vector<Point> raw;
    const int n = strokes(rng);
    for (int s = 0; s < n; ++s) {
        const int points = count(rng);
        for (int i = 0; i < points; ++i) raw.push_back({x(rng), y(rng), s});
    }
    return raw;
}

inline GestureTemplate RandomDrawing(std::mt19937& rng, const std::string& name) {
    return GestureTemplate(RandomPoints(rng), name);
}

}  // namespace testing_drawings
