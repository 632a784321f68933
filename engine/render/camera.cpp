/*
 * Converts between screen pixels and world units for an orthographic camera, and finds or creates
 * the scene's main one. Both point conversions share one scale, derived from the screen height and
 * the orthographic size, and go through the camera's local space with the screen centre as its
 * origin. The ray is built on the screen-to-world conversion at depth zero.
 */
#include "engine/render/camera.h"

#include "engine/core/game_object.h"
#include "engine/core/state_digest.h"
#include "engine/core/world.h"
#include "engine/render/screen.h"

namespace engine {

Camera* Camera::CreateMain(World& world, Vec3 position) {
    GameObject* obj = world.CreateObject("Main Camera");
    obj->tag = "MainCamera";
    obj->transform().SetPosition(position);
    return obj->AddComponent<Camera>();
}

Camera* Camera::main() {
    World* world = World::Current();
    if (!world) return nullptr;
    // The scene's few cameras, not the whole tree: one tagged is the main one; of several
    // tagged, the first in the tree.
    const std::vector<Camera*> cameras = world->FindObjectsOfType<Camera>();
    Camera* tagged = nullptr;
    for (Camera* cam : cameras) {
        if (cam->gameObject().tag != "MainCamera") continue;
        if (tagged) {
            // A second tagged camera makes the order matter, so the objects are asked for again by
            // tag and the first with an active, enabled camera wins.
            for (GameObject* obj : world->FindGameObjectsWithTag("MainCamera"))
                if (auto* first = obj->GetComponent<Camera>(); first && first->isActiveAndEnabled()) return first;
        }
        tagged = cam;
    }
    if (tagged) return tagged;
    return cameras.empty() ? nullptr : cameras.front();
}

float Camera::pixelsPerUnit() const {
    // A size of zero or less is replaced by 0.001 to keep the divisor positive. With a height of
    // 720 and size 5 the scale is 72.
    return static_cast<float>(Screen::height()) / (2.0f * (orthographicSize > 0 ? orthographicSize : 1e-3f));
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vec2 Camera::viewSize() const { return {2.0f * orthographicSize * aspect(), 2.0f * orthographicSize}; }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const float ppu = pixelsPerUnit();
    // Only x and y are scaled; z is already a world distance. At 1280x720 and size 5, x = 1000
    // gives (1000 - 640) / 72 = 5 units right of centre.
    const Vec3 local{(screen.x - Screen::width() * 0.5f) / ppu, (screen.y - Screen::height() * 0.5f) / ppu, screen.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    // The inverse steps run in reverse order: the position comes off before the rotation is
    // undone.
    const Vec3 local = transform().rotation().Inverse() * (world - transform().position());
    const float ppu = pixelsPerUnit();
    return {local.x * ppu + Screen::width() * 0.5f, local.y * ppu + Screen::height() * 0.5f, local.z};
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    return Ray(ScreenToWorldPoint({screen.x, screen.y, 0}), transform().forward());
}

void Camera::DigestState(StateDigest& digest) const { digest.Value(orthographicSize); }

}  // namespace engine
