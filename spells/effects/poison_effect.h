#pragma once
// Poison on a character: the dot's damage at once and then once a second while its time lasts
// (a `sec` of 2.5 ticks at 0, 1 and 2 s). The base damage only: no upgrades, no weakness.
#include <cstdint>

#include "engine/core/component.h"

namespace Arcwyn::Characters {
class Character;
}
namespace Arcwyn::Spells {
class BaseSpells;
}

namespace Arcwyn::Spells::Effects {

class PoisonEffect : public engine::ComponentT<PoisonEffect> {
public:
    static constexpr float kTickSeconds = 1.0f;

    PoisonEffect();

    int32_t uid = 0;
    float duration = 0.0f;
    engine::Ref<Characters::Character> parent;
    BaseSpells* spell = nullptr;  // always a Dot
    bool isDurationSetted = false;

    void SetParent(Characters::Character* character) { parent = character; }
    // Accepts only a Dot; anything else is refused with a log line.
    void SetSpell(BaseSpells* s);
    int32_t GetSpellID() const;
    float GetDuration() const { return duration; }
    int32_t GetMyID() const { return uid; }

    void OnStart() override;
    void OnFixedUpdate() override;
    void DigestState(engine::StateDigest& digest) const override;

private:
    void Dotting();
};

}  // namespace Arcwyn::Spells::Effects
