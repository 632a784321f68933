#pragma once
// The orthographic camera: it looks along its forward axis (+z by default) and shows
// 2 * orthographicSize world units of height across the screen. Screen points are pixels with
// the origin at the bottom-left and y up; their z is the distance in front of the camera.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/ray.h"

namespace engine {

class World;

class Camera : public ComponentT<Camera> {
public:
    float orthographicSize = 5.0f;  // half the visible height in world units
    Color backgroundColor = Color::Rgb(49, 77, 121);

    // The camera on the object tagged "MainCamera", else the first active camera; null if none.
    static Camera* main();
    // A new object "Main Camera", tagged "MainCamera", at `position`, carrying a camera.
    static Camera* CreateMain(World& world, Vec3 position = {0, 0, -10});

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // Orthographic: starts on the camera plane under the screen point, along forward.
    Ray ScreenPointToRay(Vec3 screen) const;
    float pixelsPerUnit() const;
    float aspect() const;
    // Visible width and height in world units.
    Vec2 viewSize() const;
    void DigestState(StateDigest& digest) const override;
};

}  // namespace engine
