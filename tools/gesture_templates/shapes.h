#pragma once
// The shipped gestures: every shape in the ways people really draw it.
#include <string>
#include <vector>

#include "tools/gesture_templates/shape_kit.h"

namespace gesture_templates {

struct Shape {
    std::string name;               // the gesture name spells refer to
    std::vector<Drawing> variants;  // each becomes one template file
};

std::vector<Shape> ShippedShapes();

}  // namespace gesture_templates
