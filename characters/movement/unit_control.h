#pragma once
// A keyboard controller for a character: the "Horizontal" axis walks it left or right and,
// after two seconds of holding, runs it; H, J and K play its skill and idle animations; Evade
// is a short dodge that speeds it up.
#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class Animator;
}

namespace Arcwyn::Characters {

class UnitControl : public engine::ComponentT<UnitControl> {
public:
    static constexpr float kWalkSeconds = 2.0f;  // held this long, walking becomes running

    engine::Ref<engine::Animator> animator;
    float walkStartTime = 0;  // game time the direction was first held; 0 = not moving
    bool isEvade = false;

    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;
    void DigestState(engine::StateDigest& digest) const override;

    // The dodge; the host starts it with StartRoutine.
    engine::Routine Evade();

private:
    void Move(int direction);
    void ReturnToIdleOnRelease();
    void PlayKeyAnimations();
};

}  // namespace Arcwyn::Characters
