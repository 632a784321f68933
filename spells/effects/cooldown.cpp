/*
 * Counts a spell's cooldown down in physics steps and destroys itself at the end, taking its HUD
 * icon along. SetParent and SetSpell must come before OnStart, which looks at the parent to decide
 * whether to show an icon and uses the spell and duration to make it.
 */
#include "spells/effects/cooldown.h"

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/constants.h"
#include "spells/base_spells.h"
#include "spells/effects/countdown.h"
#include "spells/spell_icon.h"

namespace Arcwyn::Spells::Effects {

// A null spell gives a duration of 0, so the cooldown ends on its first physics step.
void Cooldown::SetSpell(BaseSpells* s) {
    spell = s;
    duration = s ? s->Cd() : 0.0f;
    isDurationSetted = true;
}

int32_t Cooldown::GetSpellID() const { return spell ? spell->ID() : 0; }

void Cooldown::OnStart() {
    uid = GetInstanceID();
    // The cast also gives null for an empty parent, so without a player there is no icon.
    if (dynamic_cast<Characters::Player*>(parent.get())) AddCdComponent();
}

void Cooldown::OnFixedUpdate() {
    if (!CountDown(duration, isDurationSetted)) return;
    if (Cooldown* self = FindEffect<Cooldown>(gameObject(), uid)) engine::Destroy(self);
}

void Cooldown::OnDestroy() {
    // The icon hangs under the HUD container, not under the caster, so it has to be removed
    // separately.
    if (engine::GameObject* icon = reference.get()) engine::Destroy(icon);
}

void Cooldown::AddCdComponent() {
    if (!cdCont) cdCont = engine::Find(Constant::Constants::MY_CD_CONTAINER);
    engine::GameObject* container = cdCont.get();
    if (!container) {
        engine::Log("no cooldown container in the scene");
        return;
    }
    engine::GameObject* icon = world().CreateObject("Image", &container->transform());
    icon->transform().SetLocalScale({1, 1, 1});
    auto* image = icon->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->sprite = IconSprite(spell);
    // Icons line up left to right in the order they were made.
    auto* rect = icon->AddComponent<engine::RectTransform>();
    // The new icon is already counted as a child, hence the minus 1. For the third icon slot is 2
    // and its centre lies at 56 * 2.5 = 140 units.
    const float slot = static_cast<float>(container->transform().childCount() - 1);
    rect->Place({0.0f, 0.5f}, {kIconSize * (slot + 0.5f), 0.0f}, {kIconSize, kIconSize});
    reference = icon;
    engine::Destroy(icon, duration);
}

void Cooldown::DigestState(engine::StateDigest& digest) const {
    digest.Value(GetSpellID());
    digest.Value(duration);
    digest.Value(isDurationSetted);
}

}  // namespace Arcwyn::Spells::Effects
