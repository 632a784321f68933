/*
 * Shows the combo at currentCombo and redraws everything when that index changes. OnCreate fills
 * the spell copy before the first ChangeCombo, because ShowIcons looks each id up in it. Image
 * objects are found by name on every change, so the scene's names are what ties the slots to the
 * lists.
 */
#include "ui/combos_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "engine/ui/image.h"
#include "game/constants.h"
#include "spells/database/combo_database.h"
#include "spells/database/spell_database.h"

using Arcwyn::Constant::Constants;
using Arcwyn::Spells::database::ComboDatabase;

namespace {

engine::Text* FindText(const char* name) {
    engine::GameObject* object = engine::Find(name);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

// A missing catalogue counts as empty, so the range check in ChangeCombo also guards its use of
// Instance().
int ComboCount() {
    const ComboDatabase* catalogue = ComboDatabase::Instance();
    return catalogue ? static_cast<int>(catalogue->combos.size()) : 0;
}

}  // namespace

void CombosMenu::OnCreate() {
    title = FindText(Constants::SKILL_NAME);
    desc = FindText(Constants::SKILL_DESC);
    currentCombo = 0;
    spells = Arcwyn::UI::CopySpellArrays(Arcwyn::Spells::database::SpellDatabase::Instance());
    ChangeCombo();
}

void CombosMenu::ChangeRight() {
    // With three combos the index runs 0, 1, 2, 0. With none the test is against -1, so it stays 0
    // and ChangeCombo only logs.
    currentCombo = currentCombo < ComboCount() - 1 ? currentCombo + 1 : 0;
    ChangeCombo();
}

void CombosMenu::Back() { engine::LoadScene("Menu"); }

void CombosMenu::ChangeCombo() {
    if (currentCombo < 0 || currentCombo >= ComboCount()) {
        engine::Log("Combo book: no combo at " + std::to_string(currentCombo));
        return;
    }
    const auto& combo = *ComboDatabase::Instance()->combos[static_cast<size_t>(currentCombo)];
    if (engine::Text* t = title.get()) t->text = combo.ComboName();
    if (engine::Text* t = desc.get()) t->text = combo.ComboDesc();
    ShowIcons("skill_", combo.ComboChain());
    ShowIcons("cast_", combo.CastList());
}

void CombosMenu::ShowIcons(const std::string& prefix, const std::vector<int32_t>& spellIds) const {
    for (size_t i = 0; i < spellIds.size(); ++i) {
        // Slot names count from 1: the first spell of a chain goes to "skill_1".
        const std::string name = prefix + std::to_string(i + 1);
        engine::GameObject* object = engine::Find(name);
        engine::Image* image = object ? object->GetComponent<engine::Image>() : nullptr;
        if (!image) {
            engine::Log("Combo book: no image named " + name);
            // A missing image costs only its own slot; the rest of the list is still shown.
            continue;
        }
        const Arcwyn::Spells::BaseSpells* spell = FindSpellByID(spellIds[i]);
        // An unknown id is logged and then handled like an empty slot, with a null spell.
        if (!spell) engine::Log("Combo book: no spell with id " + std::to_string(spellIds[i]));
        Arcwyn::UI::ShowIcon(*image, spell);
    }
    // The slots past this combo's length stay empty, whatever an earlier combo showed there.
    for (size_t i = spellIds.size();; ++i) {
        engine::GameObject* object = engine::Find(prefix + std::to_string(i + 1));
        engine::Image* image = object ? object->GetComponent<engine::Image>() : nullptr;
        // Nothing states how many slots exist, so the first name without an image ends the loop.
        // Slot names must therefore run without a gap: if "cast_3" were absent, "cast_4" would not
        // be cleared.
        if (!image) break;
        Arcwyn::UI::ShowIcon(*image, nullptr);
    }
}

Arcwyn::Spells::BaseSpells* CombosMenu::FindSpellByID(int32_t ID) const {
    return Arcwyn::UI::FindSpellByID(spells, ID);
}
