#pragma once
// A spell's icon as the HUD, the books and the talent panel show it.
#include "engine/render/sprite.h"

namespace Arcwyn::Spells {

class BaseSpells;

// The sprite of the sprite renderer on the spell's icon object; null when any part is missing.
engine::SpritePtr IconSprite(const BaseSpells* spell);

}  // namespace Arcwyn::Spells
