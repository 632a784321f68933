#pragma once
// A cooldown overlay for a HUD button: a click starts the button's own cooldown and a shorter
// global cooldown on every other cooldown button under the same root object. A filled image laid
// over the button empties as the cooldown runs out.
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine { class Image; }

class CoolDown : public engine::ComponentT<CoolDown> {
public:
    static constexpr float kOwnCooldown = 3.0f;
    static constexpr float kGlobalCooldown = 1.5f;

    CoolDown();

    engine::Ref<engine::Image> overlay;

    bool IsCoolDown() const { return isCoolDown; }

    // Clicks on a Button of the same object start the cooldown too.
    void OnStart() override;
    void OnClick() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;

    // Starts this button's cooldown and sends the global one to the whole tree under its root;
    // ignored entirely while this button is cooling down.
    void Cooldown(float coolDown, float globalCoolDown);

private:
    // Receiver of the "GlobalCooldown" broadcast.
    void GlobalCooldown(float coolDown);

    bool isCoolDown = false;
    float coolDownDuration = 0;
    float coolDownInitTime = 0;
};
