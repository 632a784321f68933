/*
 * Shows the spell book one page at a time. OnCreate finds the labels by object name, copies the
 * spell lists and shows the first page; ChangeRight moves the current id on, and ChangeSkill fills
 * every field from the spell with that id. Lookups may come back empty, so each field is checked
 * before it is written.
 */
#include "ui/skills_menu.h"

#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "game/constants.h"
#include "spells/database/spell_database.h"
#include "ui/gesture_sketch.h"

using Arcwyn::Constant::Constants;
using Arcwyn::Spells::BaseSpells;

namespace {

// Null both when the scene has no object of that name and when the object lacks the component.
template <class T>
T* FindNamed(const char* name) {
    engine::GameObject* object = engine::Find(name);
    return object ? object->GetComponent<T>() : nullptr;
}

void SetText(const engine::Ref<engine::Text>& target, const std::string& text) {
    if (engine::Text* t = target.get()) t->text = text;
}

std::string DamageTypeText(const BaseSpells& spell) {
    // Only damaging spells (a Dot is an Attack) have a damage type worth showing.
    if (!dynamic_cast<const Arcwyn::Spells::Attack*>(&spell)) return "None";
    return Arcwyn::Spells::DamageTypeName(spell.DmgType());
}

}  // namespace

void SkillsMenu::OnCreate() {
    skillName = FindNamed<engine::Text>(Constants::SKILL_NAME);
    skillDesc = FindNamed<engine::Text>(Constants::SKILL_DESC);
    CD = FindNamed<engine::Text>(Constants::CD);
    gesture = FindNamed<engine::Text>(Constants::GESTURE);
    dmgType = FindNamed<engine::Text>(Constants::DMG_TYPE);
    skillIcon = FindNamed<engine::Image>(Constants::SKILL_ICON);
    // The order matters: SumSkills counts these lists, and ChangeSkill searches them and writes to
    // the labels found above.
    spells = Arcwyn::UI::CopySpellArrays(Arcwyn::Spells::database::SpellDatabase::Instance());
    maxSkillCount = SumSkills();
    ChangeSkill();
}

BaseSpells* SkillsMenu::FindSpellByID(int32_t ID) const { return Arcwyn::UI::FindSpellByID(spells, ID); }

BaseSpells* SkillsMenu::FindSpellByName(const std::string& name) const {
    return Arcwyn::UI::FindSpellByName(spells, name);
}

BaseSpells* SkillsMenu::CurrentBaseSpell() const { return FindSpellByID(currentSkill); }

void SkillsMenu::ChangeRight() {
    // Ids are paged from 1 up to the number of spells, then back to 1: with 30 spells, 30 is
    // followed by 1.
    currentSkill = currentSkill < maxSkillCount ? currentSkill + 1 : 1;
    ChangeSkill();
}

void SkillsMenu::Back() { engine::LoadScene("Menu"); }

// The total over all the lists, which ChangeRight uses as the last id.
int32_t SkillsMenu::SumSkills() const {
    size_t total = 0;
    for (const auto& list : spells) total += list.size();
    return static_cast<int32_t>(total);
}

void SkillsMenu::ChangeSkill() {
    const BaseSpells* spell = CurrentBaseSpell();
    if (!spell) {
        // The catalogue has a gap in its ids: show an empty page rather than the previous spell.
        engine::Log("Spell book: no spell with id " + std::to_string(currentSkill));
    }
    // Every field is written even without a spell, so nothing from the previous page stays behind.
    SetText(skillName, spell ? spell->SpellName() : "");
    SetText(skillDesc, spell ? spell->Desc() : "");
    SetText(CD, spell ? "CD: " + engine::FormatFloat(spell->Cd()) : "");
    SetText(gesture, spell ? spell->GestureName() : "");
    SetText(dmgType, spell ? DamageTypeText(*spell) : "");
    if (engine::Image* icon = skillIcon.get()) Arcwyn::UI::ShowIcon(*icon, spell);
    if (engine::Image* sketch = gestureSketch.get()) {
        sketch->sprite = spell ? Arcwyn::UI::GestureSketch(spell->GestureName()) : nullptr;
        // GestureSketch gives null for a gesture with no shipped drawing; the image is then
        // hidden, and shown again on the next page that has one.
        sketch->enabled = sketch->sprite != nullptr;
    }
}
