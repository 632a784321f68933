#pragma once
// The $P point-cloud recognizer. Two clouds are compared by greedy matching started at every
// 5th point (epsilon 0.5 for 32 points), in both directions, keeping the smallest sum of
// squared distances weighted 1 - k/n along the matching order.
#include <span>

#include "gesture/classification.h"
#include "gesture/gesture_template.h"

namespace Arcwyn::Gestures {

// The distance between two clouds as defined above.
float CloudDistance(const GestureTemplate& a, const GestureTemplate& b);

// Compares the candidate with every template in order; only a strictly smaller distance
// replaces the best, so among equal distances the earliest template wins. The score is
// max((2 - d) / 2, 0). "No match" with score 0 when the set is empty or the best template
// has no name.
Classification Classify(const GestureTemplate& candidate, std::span<const GestureTemplate> trainingSet);

}  // namespace Arcwyn::Gestures
