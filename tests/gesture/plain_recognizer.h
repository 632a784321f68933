/*
 * Names the template nearest to a candidate by greedy matching of their point clouds. Classify
 * runs GreedyCloudMatch on each template, which calls CloudDistance in both directions from
 * several starts and keeps the smallest sum. Both clouds must have the same number of points.
 * Results are compared bit for bit, so even reordering the float arithmetic can break the
 * agreement.
 */
#pragma once
// The point-cloud recognizer written the plain way, with no bounds and no early stops: the
// yardstick the fast one in gesture/ is measured against, and must agree with bit for bit.
#include <algorithm>
#include <cmath>
#include <string>
#include <limits>
#include <span>
#include <vector>

#include "gesture/classification.h"
#include "gesture/gesture_template.h"

namespace plain_recognizer {

using Arcwyn::Gestures::Classification;
using Arcwyn::Gestures::GestureTemplate;
using Arcwyn::Gestures::Point;

inline float SqrEuclideanDistance(const Point& a, const Point& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

inline float CloudDistance(const GestureTemplate::Cloud& points1, const GestureTemplate::Cloud& points2,
                           int startIndex) {
    const int n = static_cast<int>(points1.size());
    std::vector<bool> matched(static_cast<size_t>(n), false);
    float sum = 0;
    int i = startIndex;
    do {
        int index = -1;
        float minDistance = std::numeric_limits<float>::max();
        for (int j = 0; j < n; j++) {
            if (!matched[static_cast<size_t>(j)]) {
                const float dist = SqrEuclideanDistance(points1[static_cast<size_t>(i)], points2[static_cast<size_t>(j)]);
                if (dist < minDistance) {
                    minDistance = dist;
                    index = j;
                }
            }
        }
        // Both clouds have n points and each turn takes one, so a free point is left on every
        // turn. With finite coordinates of template size its distance is below the starting
        // maximum, so index is set.
        matched[static_cast<size_t>(index)] = true;
        // The weight falls with the distance from the start, not with i itself: for 32 points it
        // runs 1, 31/32 and so on down to 1/32.
        const float weight = 1.0f - static_cast<float>((i - startIndex + n) % n) / static_cast<float>(n);
        sum += weight * minDistance;
        i = (i + 1) % n;
    } while (i != startIndex);
    return sum;
}

inline float GreedyCloudMatch(const GestureTemplate::Cloud& points1, const GestureTemplate::Cloud& points2) {
    const int n = static_cast<int>(points1.size());
    const float eps = 0.5f;
    // For 32 points this is the floor of the square root 5.66, so the starts are 0, 5, 10 up to
    // 30.
    const int step = static_cast<int>(std::floor(std::pow(static_cast<float>(n), 1.0f - eps)));
    float minDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < n; i += step) {
        const float dist1 = CloudDistance(points1, points2, i);
        const float dist2 = CloudDistance(points2, points1, i);
        minDistance = std::min(minDistance, std::min(dist1, dist2));
    }
    return minDistance;
}

inline Classification Classify(const GestureTemplate& candidate, std::span<const GestureTemplate> trainingSet) {
    float minDistance = std::numeric_limits<float>::max();
    std::string gestureClass;
    for (const GestureTemplate& t : trainingSet) {
        const float dist = GreedyCloudMatch(candidate.points(), t.points());
        // Strictly less, so the earlier of two equal templates keeps the answer.
        if (dist < minDistance) {
            minDistance = dist;
            gestureClass = t.name();
        }
    }
    if (gestureClass.empty()) return {Arcwyn::Gestures::kNoMatch, 0.0f};
    // Distance 0 scores 1, 0.5 scores 0.75, and 2 or more scores 0.
    return {gestureClass, std::max((2.0f - minDistance) / 2.0f, 0.0f)};
}

}  // namespace plain_recognizer
