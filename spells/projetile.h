#pragma once
// A flying spell. It pushes its rigid body along its direction every physics step, and when
// its trigger meets a character (never its caster, never another projectile) it rolls the
// caster's hit events for the spell and hands the spell over: to the struck character, or to
// every enemy in the radius of the caster's radius upgrades. It dies on its first hit unless
// the caster holds a piercing upgrade, and after 10 s in any case.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody2d.h"

class SpellUpgrade;

namespace engine {
class Collider2D;
}
namespace Arcwyn::Characters {
class Character;
}

namespace Arcwyn::Spells {

class BaseSpells;

class Projetile : public engine::ComponentT<Projetile> {
public:
    static constexpr float kLifetimeSeconds = 10.0f;

    // Set by the caster.
    float Speed = 0.0f;  // force per physics step = Speed * direction * step time
    int32_t ID = 0;
    engine::Ref<Characters::Character> caster;
    BaseSpells* spell = nullptr;
    int32_t parentInstanceID = 0;
    engine::Vec2 direction{};  // (0, 0): the object's right-hand axis, taken at the first step
    bool DisableEventCall = false;
    // The caster's damage multiplier at cast time; handed to the target with the spell.
    float dmgMult = 1.0f;

    // Set by the template.
    float speed = 15.0f;   // kept with the template; the push uses Speed
    float hitOffset = 0.0f;
    bool UseFirePointRotation = false;
    engine::Vec3 rotationOffset{};
    engine::Ref<engine::GameObject> hit;    // effect template spawned by a hit
    engine::Ref<engine::GameObject> flash;  // effect template spawned at launch
    engine::Ref<engine::Rigidbody2D> rb;
    std::vector<engine::Ref<engine::GameObject>> Detached;  // children that outlive the projectile
    float ZIndex = 0.0f;

    void SetDirection(engine::Vec2 d) { direction = d; }
    void SetSpell(BaseSpells* s) { spell = s; }
    void SetID(int32_t id) { ID = id; }
    int32_t GetID() const { return ID; }
    void SetParentInstanceID(int32_t id) { parentInstanceID = id; }
    void SetCaster(Characters::Character* c);
    Characters::Character* GetCaster() const;
    void SetSpeed(float s) { Speed = s; }

    void OnStart() override;
    void OnFixedUpdate() override;
    void OnCollisionEnter(engine::Collider2D& other) override;
    void OnTriggerEnter(engine::Collider2D& other) override;
    void VisitRefs(engine::RefVisitor& visitor) override;
    void DigestState(engine::StateDigest& digest) const override;

private:
    void CollisionEvent(SpellUpgrade* upgr, Characters::Character* target);
    void CollisionDestroy(engine::Collider2D& collision);
    void HandOver(Characters::Character& target, const std::vector<SpellUpgrade*>& upgrades);
};

// Spawns a copy of an effect template and removes it when its particle system's main duration
// is over (on the copy, else its first child; 1 s when it has none).
engine::GameObject* SpawnTimedEffect(const engine::GameObject& effect, engine::Vec3 position, engine::Quat rotation);

}  // namespace Arcwyn::Spells
