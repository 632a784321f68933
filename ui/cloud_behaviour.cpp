/*
 * Moves its object along x each frame and sets it back at the left edge after it has passed the
 * right one. OnCreate measures the half width and the right edge once, and OnUpdate relies on
 * both.
 */
#include "ui/cloud_behaviour.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"

namespace {
engine::Vec3 ScreenToWorld(engine::Vec3 screen) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the screen point is returned unconverted.
    return camera ? camera->ScreenToWorldPoint(screen) : screen;
}
}  // namespace

void CloudBehaviour::OnCreate() {
    spRenderer = gameObject().GetComponent<engine::SpriteRenderer>();
    halfS = spRenderer ? spRenderer->bounds().extents().x : 0.0f;
    right = ScreenToWorld({static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height()) - 4.0f * halfS, 0});
}

void CloudBehaviour::OnUpdate() {
    engine::Transform& t = transform();
    engine::Vec3 scale = t.localScale();
    scale.x = std::fabs(scale.x);
    t.SetLocalScale(scale);

    t.Translate({dis * engine::Time::deltaTime() * speed, 0, 0});
    // The position is the cloud's centre, so half its width is added: with an edge at 9 and a half
    // width of 1 it jumps back past 10.
    if (t.position().x > right.x + halfS) {
        const int g = engine::Random::Range(10, 50);
        left = ScreenToWorld({0, static_cast<float>(engine::Screen::height()) - halfS * static_cast<float>(g), 0});
        left.z = 0;
        t.SetPosition(left);
    }
}
