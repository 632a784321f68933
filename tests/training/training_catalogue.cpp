/*
 * Fills a spell database in code and installs it as the shared SpellDatabase instance for as long
 * as the catalogue object lives. The look-ups hold no state of their own: they ask that instance,
 * rebuilding the names the constructor composed. They therefore work only between construction and
 * destruction, and a second live catalogue would replace the first one's spells.
 */
#include "tests/training/training_catalogue.h"

#include <memory>

#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "spells/database/spell_database.h"

namespace training_test {

using Arcwyn::Spells::DamageTypes;
using Arcwyn::Spells::database::SpellDatabase;
namespace S = Arcwyn::Spells;

namespace {

void Describe(SpellDatabase& db, S::BaseSpells& spell, int id, const std::string& name, DamageTypes type) {
    spell.SetID(id);
    spell.SetSpellName(name);
    spell.SetGestureName("Shape of " + name);
    spell.SetDmgType(type);
    auto icon = engine::World::MakeLooseTemplate(name + " Icon");
    icon->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromImage(engine::Image2D(2, 2));
    // The database takes over the icon object; the spell is given only what Own returns.
    spell.SetIcon(db.Own(std::move(icon)));
}

}  // namespace

TrainingCatalogue::TrainingCatalogue() {
    auto db = std::make_unique<SpellDatabase>();
    for (int t = 0; t < S::kDamageTypeCount; ++t) {
        const auto type = static_cast<DamageTypes>(t);
        db->attackSpells.push_back(std::make_unique<S::Attack>());
        Describe(*db, *db->attackSpells.back(), 1 + t, S::DamageTypeName(type) + " Bolt", type);
    }
    for (int t = 0; t < S::kDamageTypeCount; ++t) {
        const auto type = static_cast<DamageTypes>(t);
        db->dotSpells.push_back(std::make_unique<S::Dot>());
        // Ids stay distinct with five damage types: the last bolt is 1 + 4 = 5, the first rot 6,
        // the last rot 6 + 4 = 10, and the heal follows at 11. A sixth type would give a bolt the
        // id 6 as well.
        Describe(*db, *db->dotSpells.back(), 6 + t, S::DamageTypeName(type) + " Rot", type);
    }
    db->healSpells.push_back(std::make_unique<S::Heal>());
    Describe(*db, *db->healSpells.back(), 11, "Mend", DamageTypes::Physical);
    SpellDatabase::SetInstance(std::move(db));
}

TrainingCatalogue::~TrainingCatalogue() { SpellDatabase::Unload(); }

S::BaseSpells* TrainingCatalogue::Bolt(DamageTypes type) const {
    return SpellDatabase::Instance()->FindSpellByName(S::DamageTypeName(type) + " Bolt");
}

S::BaseSpells* TrainingCatalogue::Rot(DamageTypes type) const {
    return SpellDatabase::Instance()->FindSpellByName(S::DamageTypeName(type) + " Rot");
}

S::BaseSpells* TrainingCatalogue::ById(int id) const { return SpellDatabase::Instance()->FindSpellByID(id); }

const engine::Sprite* TrainingCatalogue::IconSprite(const S::BaseSpells& spell) {
    return spell.Icon()->GetComponent<engine::SpriteRenderer>()->sprite.get();
}

}  // namespace training_test
