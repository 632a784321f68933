#pragma once
// Shared pieces of the spell and player tests: a small character that records what it
// receives, projectile templates, and catalogues made in code.
#include <memory>
#include <string>
#include <vector>

#include "characters/character.h"
#include "spells/base_spells.h"
#include "spells/database/combo_database.h"
#include "spells/database/spell_database.h"
#include "tests/support/test_support.h"

namespace spell_tests {

class TestCharacter : public engine::ComponentT<TestCharacter, Arcwyn::Characters::Character> {
public:
    struct Received {
        Arcwyn::Spells::BaseSpells* spell;
        float dmgMult;
        size_t upgradeCount;
    };
    float hp = 100.0f;
    std::vector<float> damageTaken;
    std::vector<float> damageTimes;
    std::vector<Received> received;
    int deaths = 0;

    void TakeDamage(float amount) override;
    void Die() override { ++deaths; }
    void TakeSpell(Arcwyn::Spells::BaseSpells* spell, const std::vector<SpellUpgrade*>& upgrades) override;
    void RefillHp(float amount) override { hp += amount; }
    using Character::projMult;
    using Character::dmgMult;
};

// A flying spell template kept with the world's scene: rigid body without gravity, trigger
// circle and Projetile.
engine::GameObject* MakeShotTemplate(engine::World& world, const std::string& name, float radius = 0.25f);

// A character object at `position` with a static trigger-free circle collider on `layer`.
TestCharacter* MakeTarget(engine::World& world, const std::string& name, engine::Vec3 position,
                          int layer = 10, float radius = 0.5f);

// Adds a spell of kind T to the catalogue list and returns it.
template <class T>
T* AddSpell(std::vector<std::unique_ptr<T>>& list, int32_t id, const std::string& name, const std::string& gesture,
            float cd, engine::GameObject* prefab = nullptr) {
    auto spell = std::make_unique<T>();
    spell->SetID(id);
    spell->SetSpellName(name);
    spell->SetGestureName(gesture);
    spell->SetCd(cd);
    spell->SetSpellPrefab(prefab);
    T* raw = spell.get();
    list.push_back(std::move(spell));
    return raw;
}

// Installs catalogues made in code for the test's life, and drops them after.
class CatalogueScope {
public:
    CatalogueScope();
    ~CatalogueScope();
    Arcwyn::Spells::database::SpellDatabase& spells() { return *spells_; }
    Arcwyn::Spells::database::ComboDatabase& combos() { return *combos_; }

private:
    Arcwyn::Spells::database::SpellDatabase* spells_;
    Arcwyn::Spells::database::ComboDatabase* combos_;
};


}  // namespace spell_tests
