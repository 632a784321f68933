/*
 * Moves the character a small smoothed step each frame toward a target just ahead of it, and ends
 * the run once it is near the corner that OnStart worked out. StartRun sets horizontal, which
 * gates OnUpdate; arrival clears it again, so the event is raised once per run.
 */
#include "characters/movement/player_movement.h"

#include <cmath>

#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace Arcwyn::Characters {

PlayerMovement::PlayerMovement() {
    OnMapRight.Subscribe([] {});  // raising never meets an empty list
}

void PlayerMovement::VisitRefs(engine::RefVisitor& v) { v(animator); }

void PlayerMovement::OnStart() {
    // Overwrites any values given to these two fields before the start.
    dis = 0.1f;
    speed = 0.01f;
    animator = gameObject().GetComponent<engine::Animator>();
    if (const engine::Camera* camera = engine::Camera::main()) {
        const engine::Vec3 corner = camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0, 0});
        mapRight = corner.XY();
    }
}

void PlayerMovement::OnUpdate() {
    if (horizontal == 0) return;
    engine::Animator* anim = animator.get();
    if (anim) anim->SetTrigger("run");

    engine::Transform& t = gameObject().transform();
    engine::Vec3 scale = t.localScale();
    const engine::Vec3 here = t.position();
    engine::Vec3 target = here;
    if (horizontal < 0) {
        // Taking the magnitude first makes the flip repeatable: a scale of 2 becomes -2 and stays
        // -2 on later frames.
        scale.x = -std::fabs(scale.x);
        target = here - engine::Vec3{dis, 0, 0};
    } else {
        scale.x = std::fabs(scale.x);
        target = here + engine::Vec3{dis, 0, 0};
    }
    t.SetLocalScale(scale);

    engine::Vec3 velocity{};  // not kept between frames
    t.SetPosition(engine::SmoothDamp(here, target, velocity, speed, engine::Time::deltaTime()));

    // Height counts too: 3 units across and 2 up is about 3.6, not yet arrived.
    const float distance = (t.position().XY() - mapRight).Length();
    engine::Log(engine::FormatFloat(distance));
    if (distance < kArrivalDistance) {
        // Cleared before the event, so a subscriber that calls StartRun is not overwritten.
        horizontal = 0;
        if (anim) {
            anim->ResetTrigger("run");
            anim->SetTrigger("idle");
        }
        OnMapRight.Raise();
    }
}

void PlayerMovement::DigestState(engine::StateDigest& digest) const {
    digest.Value(horizontal);
    digest.Value(dis);
    digest.Value(speed);
}

}  // namespace Arcwyn::Characters
