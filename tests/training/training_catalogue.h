#pragma once
// A spell catalogue made in code for the tutorial and learning-screen tests: for every damage
// type an attack ("<Type> Bolt", id 1..5) and a damage-over-time spell ("<Type> Rot", id
// 6..10), then a heal (id 11). Every spell has its own icon sprite and gesture name.
#include <string>

#include "spells/base_spells.h"
#include "spells/damage_types.h"

namespace engine {
class Sprite;
}

namespace training_test {

class TrainingCatalogue {
public:
    TrainingCatalogue();
    ~TrainingCatalogue();

    Arcwyn::Spells::BaseSpells* Bolt(Arcwyn::Spells::DamageTypes type) const;
    Arcwyn::Spells::BaseSpells* Rot(Arcwyn::Spells::DamageTypes type) const;
    Arcwyn::Spells::BaseSpells* ById(int id) const;
    static const engine::Sprite* IconSprite(const Arcwyn::Spells::BaseSpells& spell);
};

}  // namespace training_test
