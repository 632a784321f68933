#pragma once
// A short shake of the main camera (a heavy hit, the player struck): the camera jitters round
// where it stands and settles back exactly. It runs in real time, so a pause never leaves the
// view askew.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace Arcwyn::UI {

class CameraShake : public engine::ComponentT<CameraShake> {
public:
    // Shakes the main camera, if it carries a CameraShake; a stronger shake replaces a weaker one.
    static void Shake(float amplitude, float seconds);

    void Start(float amplitude, float seconds);
    float amplitude() const { return left_ > 0 ? amplitude_ * left_ / seconds_ : 0.0f; }

    void OnUpdate() override;
    void DigestState(engine::StateDigest& digest) const override;

private:
    engine::Vec3 rest_{};
    engine::Vec3 applied_{};
    float amplitude_ = 0;
    float seconds_ = 0;
    float left_ = 0;
    engine::Rng rng_{17};
};

}  // namespace Arcwyn::UI
