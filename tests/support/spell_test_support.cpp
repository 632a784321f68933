/*
 * Builds targets, shots and catalogues in code, so that spell tests need no asset files. Hits on a
 * TestCharacter are written down for the test to read afterwards.
 */
#include "tests/support/spell_test_support.h"

#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "spells/projetile.h"

namespace spell_tests {

using Arcwyn::Spells::database::ComboDatabase;
using Arcwyn::Spells::database::SpellDatabase;

// hp may fall below zero, and Die is not called from here; damage and time share an index in the
// two lists.
void TestCharacter::TakeDamage(float amount) {
    hp -= amount;
    damageTaken.push_back(amount);
    damageTimes.push_back(engine::Time::time());
}

// Keeps the damage multiplier as it is at the moment of the hit, and only the number of upgrades.
// hp stays untouched.
void TestCharacter::TakeSpell(Arcwyn::Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& upgrades) {
    received.push_back({spell, IncomingDmgMult(), upgrades.size()});
}

engine::GameObject* MakeShotTemplate(engine::World& world, const std::string& name, float radius) {
    engine::GameObject* shot = world.CreateTemplate(name);
    auto* body = shot->AddComponent<engine::Rigidbody2D>();
    body->gravityScale = 0.0f;
    body->mass = 0.2f;
    auto* collider = shot->AddComponent<engine::CircleCollider2D>();
    collider->isTrigger = true;
    collider->radius = radius;
    shot->AddComponent<Arcwyn::Spells::Projetile>();
    return shot;
}

TestCharacter* MakeTarget(engine::World& world, const std::string& name, engine::Vec3 position, int layer,
                          float radius) {
    engine::GameObject* object = world.CreateObject(name);
    object->layer = layer;
    object->transform().SetPosition(position);
    object->AddComponent<engine::CircleCollider2D>()->radius = radius;
    return object->AddComponent<TestCharacter>();
}

CatalogueScope::CatalogueScope() {
    auto spells = std::make_unique<SpellDatabase>();
    // The raw pointer is taken before the move empties the unique_ptr; it is good only while this
    // catalogue stays installed.
    spells_ = spells.get();
    SpellDatabase::SetInstance(std::move(spells));
    auto combos = std::make_unique<ComboDatabase>();
    combos_ = combos.get();
    ComboDatabase::SetInstance(std::move(combos));
}

// The databases are global, so without this the next test would still find these catalogues.
CatalogueScope::~CatalogueScope() {
    SpellDatabase::Unload();
    ComboDatabase::Unload();
}

}  // namespace spell_tests
