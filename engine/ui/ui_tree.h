#pragma once
// A walk over every UI object on the screen in drawing order: root canvases by sortingOrder
// (then creation order), each tree depth first with parents before children. Each object
// comes with its screen rectangle, its canvas group state and the clip rectangle of the
// scroll lists around it.
#include <functional>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class World;
class GameObject;
class Canvas;

struct UiNode {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr;
    UiFrame frame;
    GroupState group;
    Rect clip;  // drawing and hits stay inside it
};

void ForEachUiNode(World& world, const std::function<void(const UiNode&)>& visit);

}  // namespace engine
