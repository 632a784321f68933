#pragma once
// A screen-space canvas: the root of a UI tree, covering the whole screen. Its units are
// pixels of the reference resolution; the scale factor maps them to the real screen, matching
// the width, the height, or a blend (matchWidthOrHeight 0 = width, 1 = height).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class World;

class Canvas : public ComponentT<Canvas> {
public:
    int sortingOrder = 0;            // higher canvases are drawn later, on top
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1.0f;

    // The active canvases of `world`, oldest first: what the UI passes walk every frame, without
    // a search of every component of the scene.
    static std::vector<Canvas*> ActiveIn(const World& world);

    void OnCreate() override;

    float scaleFactor() const;
    // Size of the canvas in canvas units (the screen divided by the scale factor).
    Vec2 size() const;
};

}  // namespace engine
