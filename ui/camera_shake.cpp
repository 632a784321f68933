/*
 * Each frame takes the last offset off the camera and adds a fresh random one, whose range shrinks
 * linearly to zero.
 */
#include "ui/camera_shake.h"

#include "engine/core/game_object.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"

namespace Arcwyn::UI {

void CameraShake::Shake(float amplitude, float seconds) {
    engine::Camera* camera = engine::Camera::main();
    auto* shake = camera ? camera->gameObject().GetComponent<CameraShake>() : nullptr;
    if (shake) shake->Start(amplitude, seconds);
}

void CameraShake::Start(float amplitude, float seconds) {
    // Strength is compared as it stands now: a 0.08 shake halfway through counts as 0.04, so 0.05
    // replaces it. A length of zero is refused because amplitude() divides by it.
    if (seconds <= 0 || amplitude < this->amplitude()) return;
    amplitude_ = amplitude;
    seconds_ = left_ = seconds;
}

void CameraShake::OnUpdate() {
    engine::Transform& t = transform();
    // Whatever else moved the camera since the last frame stays; only the shake's own offset goes.
    rest_ = t.position() - applied_;
    // Once this reaches zero the amplitude is zero too, so the offset vanishes and the camera
    // lands on its rest position.
    left_ -= engine::Time::unscaledDeltaTime();
    const float a = amplitude();
    applied_ = a > 0 ? engine::Vec3{rng_.Range(-a, a), rng_.Range(-a, a), 0} : engine::Vec3{};
    t.SetPosition(rest_ + applied_);
}

void CameraShake::DigestState(engine::StateDigest& digest) const {
    digest.Value(amplitude_);
    digest.Value(seconds_);
    digest.Value(left_);
    digest.Generator(rng_);
}

}  // namespace Arcwyn::UI
