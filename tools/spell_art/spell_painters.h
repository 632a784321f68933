#pragma once
// One painter pair per spell: its 128x128 icon and its projectile sprite (pointing right,
// the way it flies).
#include <functional>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace spell_art {

struct SpellArt {
    std::string key;  // file stem under sprites/spells/
    std::function<engine::Image2D()> icon;
    std::function<engine::Image2D()> projectile;
};

const std::vector<SpellArt>& AllSpellArt();

}  // namespace spell_art
