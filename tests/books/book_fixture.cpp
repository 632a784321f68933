/*
 * Installs small spell and combo catalogues made in code as the game's global ones, and creates
 * the named texts and images a book screen looks up. Each catalogue is filled first and then
 * handed over whole to its database class, which owns it from then on. The fixture keeps only a
 * plain pointer to the spell catalogue, through which spells and icons are looked up by id.
 * Catalogues belong before Open, which creates the book and runs a frame.
 */
#include "tests/books/book_fixture.h"

#include <memory>

#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/constants.h"

namespace books_test {

using Arcwyn::Constant::Constants;
using Arcwyn::Spells::database::ComboDatabase;
using Arcwyn::Spells::database::SpellDatabase;
namespace S = Arcwyn::Spells;

namespace {

// The new entry lives on the heap, so the returned reference stays good when later additions make
// the list reallocate.
template <class T>
T& Add(std::vector<std::unique_ptr<T>>& list) {
    list.push_back(std::make_unique<T>());
    return *list.back();
}

S::BaseSpells& AddSpell(SpellDatabase& db, Kind kind) {
    switch (kind) {
        case Kind::Attack: return Add(db.attackSpells);
        case Kind::Dot: return Add(db.dotSpells);
        case Kind::Buff: return Add(db.buffSpells);
        case Kind::Debuff: return Add(db.debuffSpells);
        case Kind::Heal: return Add(db.healSpells);
    }
    // Reached only by a value outside the enumerators; it gives the function a result on every
    // path.
    return Add(db.attackSpells);
}

}  // namespace

BookFixture::BookFixture() {
    // The shipped combo catalogue stays out of fixture runs unless a test installs its own.
    ComboDatabase::SetInstance(std::make_unique<ComboDatabase>());
}

// The world is a member, so its objects are still alive while this body runs and go after the
// catalogues.
BookFixture::~BookFixture() {
    SpellDatabase::Unload();
    ComboDatabase::Unload();
}

void BookFixture::Spells(const std::vector<SpellSpec>& specs) {
    auto db = std::make_unique<SpellDatabase>();
    for (const SpellSpec& spec : specs) {
        S::BaseSpells& spell = AddSpell(*db, spec.kind);
        spell.SetID(spec.id);
        spell.SetSpellName(spec.name);
        spell.SetDesc("About " + spec.name);
        spell.SetCd(spec.cd);
        spell.SetGestureName("Shape of " + spec.name);
        spell.SetDmgType(spec.dmgType);
        // Each spell gets an image and sprite made for it alone, so a test can tell icons apart by
        // comparing sprites. The catalogue takes ownership of the template, and the spell refers
        // to what Own returns.
        auto icon = engine::World::MakeLooseTemplate(spec.name + " Icon");
        icon->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromImage(engine::Image2D(2, 2));
        spell.SetIcon(db->Own(std::move(icon)));
    }
    // Taken before the move, which leaves db null. A second call points spells_ at the newer
    // catalogue.
    spells_ = db.get();
    SpellDatabase::SetInstance(std::move(db));
}

void BookFixture::Combos(const std::vector<ComboSpec>& specs) {
    auto db = std::make_unique<ComboDatabase>();
    for (const ComboSpec& spec : specs) {
        auto& combo = Add(db->combos);
        combo.SetComboName(spec.name);
        combo.SetComboDesc("How " + spec.name + " goes");
        combo.SetComboChain(spec.chain);
        combo.SetCastList(spec.castList);
    }
    ComboDatabase::SetInstance(std::move(db));
}

// Slots are numbered from 1: comboImages = 2 makes skill_1, cast_1, skill_2 and cast_2, and 0
// makes none.
void BookFixture::CreateBookObjects(int comboImages) {
    for (const char* name : {Constants::SKILL_NAME, Constants::SKILL_DESC, Constants::CD, Constants::GESTURE,
                             Constants::DMG_TYPE})
        world.CreateObject(name)->AddComponent<engine::Text>();
    world.CreateObject(Constants::SKILL_ICON)->AddComponent<engine::Image>();
    for (int i = 1; i <= comboImages; ++i) {
        world.CreateObject("skill_" + std::to_string(i))->AddComponent<engine::Image>();
        world.CreateObject("cast_" + std::to_string(i))->AddComponent<engine::Image>();
    }
}

engine::Text* BookFixture::TextNamed(const std::string& name) const {
    engine::GameObject* o = world.Find(name);
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

engine::Image* BookFixture::ImageNamed(const std::string& name) const {
    engine::GameObject* o = world.Find(name);
    return o ? o->GetComponent<engine::Image>() : nullptr;
}

S::BaseSpells* BookFixture::Spell(int32_t id) const { return spells_ ? spells_->FindSpellByID(id) : nullptr; }

// Null for an unknown id or before Spells has run; a spell that is found must have its icon.
engine::SpritePtr BookFixture::IconOf(int32_t id) const {
    const S::BaseSpells* spell = Spell(id);
    return spell ? spell->Icon()->GetComponent<engine::SpriteRenderer>()->sprite : nullptr;
}

}  // namespace books_test
