#pragma once
// One raw input event, as the window backend or a script delivers it. Positions are pixels
// with the origin at the bottom-left, y up.
#include <string>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

struct InputEvent {
    enum class Type { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseUp, MouseMove, Wheel, KeyDown, KeyUp, Text };
    Type type = Type::MouseMove;
    int id = 0;           // finger id or mouse button (0 left, 1 right, 2 middle)
    Vec2 position{};
    KeyCode key = KeyCode::None;
    std::string text;     // UTF-8 typed text
    float wheel = 0;      // scroll steps, positive away from the user
};

}  // namespace engine
