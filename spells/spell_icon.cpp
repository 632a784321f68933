/*
 * Goes from spell to icon object to sprite renderer, passing null along at each step, so a caller
 * may hand in a null spell.
 */
#include "spells/spell_icon.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "spells/base_spells.h"

namespace Arcwyn::Spells {

engine::SpritePtr IconSprite(const BaseSpells* spell) {
    const engine::GameObject* icon = spell ? spell->Icon() : nullptr;
    const auto* renderer = icon ? icon->GetComponent<engine::SpriteRenderer>() : nullptr;
    return renderer ? renderer->sprite : nullptr;
}

}  // namespace Arcwyn::Spells
