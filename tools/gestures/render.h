#pragma once
// A picture of a gesture file: each stroke in its own colour, a dot where it starts.
#include <string>

#include "gesture/gesture_file.h"

namespace gesture_tool {

bool RenderDrawing(const Arcwyn::Gestures::GestureDrawing& drawing, const std::string& pngPath, std::string* error);

}  // namespace gesture_tool
