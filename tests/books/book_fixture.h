#pragma once
// Small catalogues made in code for the book tests, and the UI objects the books look up. The
// fixture's catalogues replace the shipped ones while it lives.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "spells/base_spells.h"
#include "spells/database/combo_database.h"
#include "spells/database/spell_database.h"
#include "tests/support/test_support.h"

namespace books_test {

enum class Kind { Attack, Dot, Buff, Debuff, Heal };

struct SpellSpec {
    Kind kind;
    int32_t id;
    std::string name;
    float cd = 1.0f;
    Arcwyn::Spells::DamageTypes dmgType = Arcwyn::Spells::DamageTypes::Physical;
};

struct ComboSpec {
    std::string name;
    std::vector<int32_t> chain;
    std::vector<int32_t> castList;
};

class BookFixture {
public:
    BookFixture();
    ~BookFixture();

    // Installs a spell catalogue: every spell gets a description, a gesture name and an icon
    // with a sprite of its own.
    void Spells(const std::vector<SpellSpec>& specs);
    void Combos(const std::vector<ComboSpec>& specs);
    // A scene-like set of the named texts and images the books look for, plus `component`
    // added to an object of its own, all created as one build so OnCreate sees them.
    template <class T>
    T* Open(int comboImages = 0) {
        T* component = nullptr;
        world.Build([&] {
            CreateBookObjects(comboImages);
            component = world.CreateObject("Book")->AddComponent<T>();
        });
        world.Frames(1);
        return component;
    }

    engine::Text* TextNamed(const std::string& name) const;
    engine::Image* ImageNamed(const std::string& name) const;
    // The sprite of the icon of the spell with this id in the installed catalogue.
    engine::SpritePtr IconOf(int32_t id) const;
    Arcwyn::Spells::BaseSpells* Spell(int32_t id) const;

    testing_support::TestWorld world;
    engine::LogCapture log;

private:
    void CreateBookObjects(int comboImages);
    Arcwyn::Spells::database::SpellDatabase* spells_ = nullptr;
};

}  // namespace books_test
