#pragma once
// Shows on the player character's animator what its own code does not trigger: a flinch when
// it loses health and the fall when it dies.
#include "engine/core/component.h"

namespace survival {

class PlayerPose : public engine::ComponentT<PlayerPose> {
public:
    void OnUpdate() override;

private:
    float lastHp_ = -1;
    bool fallen_ = false;
};

}  // namespace survival
