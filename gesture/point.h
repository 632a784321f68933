#pragma once
// One recorded sample of a drawing.
#include <cstdint>

namespace Arcwyn::Gestures {

struct Point {
    float x = 0;
    float y = 0;
    // Consecutive points with equal numbers form one stroke; -1 marks points recorded before
    // any stroke began.
    int32_t strokeId = -1;

    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace Arcwyn::Gestures
