#pragma once
// Base of everything drawn in the world (sprites, trails, lines, particles). The draw pass
// sorts renderers by sortingOrder, then by z (larger z is further away and drawn first).
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Painter;

class Renderer : public Component {
public:
    int sortingOrder = 0;
    // Draws in world units; only called for active and enabled renderers.
    virtual void Draw(Painter& painter) const = 0;
};

}  // namespace engine
