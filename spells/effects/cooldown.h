#pragma once
// One running cooldown of one spell on its caster's object; while it exists the caster cannot
// cast that spell id again. For the player it also shows the spell's icon in the HUD's
// cooldown container, removed with the cooldown.
#include <cstdint>

#include "engine/core/component.h"

namespace engine {
class GameObject;
}
namespace Arcwyn::Characters {
class Character;
}

namespace Arcwyn::Spells {
class BaseSpells;
}

namespace Arcwyn::Spells::Effects {

class Cooldown : public engine::ComponentT<Cooldown> {
public:
    static constexpr float kIconSize = 56.0f;  // canvas units

    int32_t uid = 0;
    float duration = 0.0f;
    engine::Ref<Characters::Character> parent;
    BaseSpells* spell = nullptr;
    bool isDurationSetted = false;
    engine::Ref<engine::GameObject> reference;  // the HUD icon
    engine::Ref<engine::GameObject> cdCont;     // "mycdcontainer"

    void SetParent(Characters::Character* character) { parent = character; }
    void SetSpell(BaseSpells* s);
    int32_t GetSpellID() const;
    float GetDuration() const { return duration; }
    int32_t GetMyID() const { return uid; }

    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;
    void DigestState(engine::StateDigest& digest) const override;

private:
    void AddCdComponent();
};

}  // namespace Arcwyn::Spells::Effects
