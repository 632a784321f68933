#pragma once
// Walks the map-journey character to the bottom-right corner of the screen once a level has
// been chosen, and announces the arrival so the journey can load the fight.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/multicast.h"

namespace engine {
class Animator;
}

namespace Arcwyn::Characters {

class PlayerMovement : public engine::ComponentT<PlayerMovement> {
public:
    // Closer than this (in world units) to the corner counts as arrived.
    static constexpr float kArrivalDistance = 3.5f;

    using OnArrivedToMapRight = engine::Multicast<>;

    int horizontal = 0;  // 1 right, -1 left, 0 standing
    engine::Ref<engine::Animator> animator;
    float dis = 0.1f;     // how far ahead of the character the target lies each frame
    float speed = 0.01f;  // smoothing time of the step, seconds
    engine::Vec2 mapRight{};
    OnArrivedToMapRight OnMapRight;

    PlayerMovement();

    void StartRun() { horizontal = 1; }

    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;
    void DigestState(engine::StateDigest& digest) const override;
};

}  // namespace Arcwyn::Characters
