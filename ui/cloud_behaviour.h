#pragma once
// A background cloud that drifts to the right and comes back in at the left edge of the screen
// at a new random height once it has fully left on the right.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine { class SpriteRenderer; }

class CloudBehaviour : public engine::ComponentT<CloudBehaviour> {
public:
    float speed = 1.55f;  // world units per second per unit of dis
    int horizontal = 1;   // drift direction: positive is rightwards
    float dis = 1.0f;     // distance factor of one step

    void OnCreate() override;
    void OnUpdate() override;

    float halfWidth() const { return halfS; }
    engine::Vec3 rightEdge() const { return right; }
    engine::Vec3 lastEntry() const { return left; }

private:
    engine::Ref<engine::SpriteRenderer> spRenderer;
    engine::Vec3 right{};
    engine::Vec3 left{};
    float halfS = 0;
};
