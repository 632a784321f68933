#pragma once
// Routes pointers to the UI and the world once per frame, after input is fixed: presses and
// releases on buttons (a click when both land on the same button), focus and typing for input
// fields, drags and wheel steps for scroll lists, and, for presses that hit no UI, OnClick on
// the components of objects whose collider lies under the pointer. It also answers whether a
// pointer is over UI: a visible element that blocks rays lies under it.

#include "engine/core/math.h"

namespace engine {

class World;
class GameObject;
class InputField;

class EventSystem {
public:
    // The mouse when it has been used (or no finger is down), else the first touch.
    static bool IsPointerOverGameObject();
    // The touch with this finger id (-1: the mouse).
    static bool IsPointerOverGameObject(int fingerId);
    // The topmost UI object that blocks rays at a screen point, or null.
    static GameObject* RaycastUi(Vec2 screenPoint);

    // One frame of pointer routing for the current world.
    static void Process(World& world);

    static InputField* focused();
    static void SetFocus(InputField* field);
    static void ClearFocus(InputField* field);
    // A field that takes focus asks for the on-screen keyboard, and it is let go once none has
    // focus (Input::RequestTextInput).
    // Forgets presses and focus (tests).
    static void Reset();

    // Pixels a pointer must travel before a press becomes a scroll drag.
    static constexpr float kDragThreshold = 10.0f;
};

}  // namespace engine
