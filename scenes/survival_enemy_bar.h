#pragma once
// A small health bar over an enemy, so every hit shows. It fills from the left whichever way
// the enemy faces.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace survival {

class EnemyBar : public engine::ComponentT<EnemyBar> {
public:
    engine::Ref<engine::GameObject> bar;   // the bar's root, a child of the enemy
    engine::Ref<engine::GameObject> fill;  // scaled along x by the health left

    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override {
        v(bar);
        v(fill);
    }

private:
    float fullHp_ = 0;
};

}  // namespace survival
