#pragma once
// Draws a sprite at its object's transform, tinted by `color`. A negative scale on an axis
// flips the sprite on that axis; flipX / flipY flip it without touching the transform.
#include "engine/render/bounds.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public ComponentT<SpriteRenderer, Renderer> {
public:
    SpritePtr sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // The world box around the drawn sprite (empty box at the object without a sprite).
    Bounds bounds() const;
    void Draw(Painter& painter) const override;
    void DigestState(StateDigest& digest) const override;

private:
    // The sprite's corners in world units: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec3, 4> WorldCorners() const;
};

}  // namespace engine
