/*
 * Polls the keyboard each frame: the axis steps the transform, releasing a direction key resets
 * the animation and the hold timer, and other keys fire single triggers. Evade reaches Move only
 * through isEvade, so a dodge changes the step only while a direction is held.
 */
#include "characters/movement/unit_control.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/animator.h"

namespace Arcwyn::Characters {

using engine::Input::GetKeyDown;
using engine::KeyCode;

void UnitControl::VisitRefs(engine::RefVisitor& v) { v(animator); }

void UnitControl::OnStart() { animator = gameObject().GetComponent<engine::Animator>(); }

void UnitControl::OnUpdate() {
    const int h = static_cast<int>(engine::Input::GetAxisRaw("Horizontal"));
    if (h != 0) Move(h);
    ReturnToIdleOnRelease();
    if (engine::Input::anyKeyDown()) PlayKeyAnimations();
}

void UnitControl::Move(int direction) {
    const float now = engine::Time::time();
    // Stored once per hold and kept until ReturnToIdleOnRelease clears it. A hold begun at 10 s
    // still walks at 12 s and runs on the first frame after that.
    if (walkStartTime == 0) walkStartTime = now;

    float smoothTime = 0.05f;
    if (now - walkStartTime > kWalkSeconds) {
        if (engine::Animator* a = animator.get()) a->SetTrigger("run");
        smoothTime = 0.03f;
    } else if (engine::Animator* a = animator.get()) {
        a->SetTrigger("walk");
    }
    float step = 0.1f;
    // Comes after the walk or run choice so that the dodge overrides the smoothing time of both.
    if (isEvade) {
        smoothTime = 0.01f;
        step = 0.2f;
    }

    engine::Transform& t = gameObject().transform();
    engine::Vec3 scale = t.localScale();
    scale.x = direction < 0 ? -std::fabs(scale.x) : std::fabs(scale.x);
    t.SetLocalScale(scale);
    const engine::Vec3 here = t.position();
    const engine::Vec3 target = here + engine::Vec3{direction < 0 ? -step : step, 0, 0};
    engine::Vec3 velocity{};  // not kept between frames
    t.SetPosition(engine::SmoothDamp(here, target, velocity, smoothTime, engine::Time::deltaTime()));
}

void UnitControl::ReturnToIdleOnRelease() {
    using engine::Input::GetKeyUp;
    if (!(GetKeyUp(KeyCode::A) || GetKeyUp(KeyCode::D) || GetKeyUp(KeyCode::LeftArrow) ||
          GetKeyUp(KeyCode::RightArrow)))
        return;
    walkStartTime = 0;
    if (engine::Animator* a = animator.get()) {
        // Move ran earlier in this frame and may have set walk or run; left pending, they would
        // compete with the idle trigger.
        for (const char* trigger : {"idle_1", "walk", "run"}) a->ResetTrigger(trigger);
        a->SetTrigger("idle_1");
    }
}

void UnitControl::PlayKeyAnimations() {
    engine::Animator* a = animator.get();
    if (!a) return;
    // In key-code order: H, J, K.
    if (GetKeyDown(KeyCode::H)) a->SetTrigger("skill_1");
    if (GetKeyDown(KeyCode::J)) a->SetTrigger("skill_2");
    if (GetKeyDown(KeyCode::K)) a->SetTrigger("idle_2");
}

// Waits before speeding up: started at 5.0 s, the faster step lasts from about 5.2 to 5.4 s.
engine::Routine UnitControl::Evade() {
    co_await engine::WaitForSeconds{0.2f};
    isEvade = true;
    co_await engine::WaitForSeconds{0.2f};
    isEvade = false;
}

void UnitControl::DigestState(engine::StateDigest& digest) const {
    digest.Value(walkStartTime);
    digest.Value(isEvade);
}

}  // namespace Arcwyn::Characters
