#pragma once
// The spell book: one spell at a time (name, description, cooldown, gesture, damage type and
// icon), paged forward by id with a wrap from the last id to 1. The gesture learning screen
// uses one as its spell selector.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/book_spells.h"

class SkillsMenu : public engine::ComponentT<SkillsMenu> {
public:
    Arcwyn::UI::SpellArrays spells;
    engine::Ref<engine::Text> skillName;
    engine::Ref<engine::Text> skillDesc;
    engine::Ref<engine::Text> CD;
    engine::Ref<engine::Text> gesture;
    engine::Ref<engine::Text> dmgType;
    engine::Ref<engine::Image> skillIcon;
    int32_t currentSkill = 1;  // the id of the spell shown
    int32_t maxSkillCount = 0;
    // Set in the scene where there is room: a drawing of the spell's gesture.
    engine::Ref<engine::Image> gestureSketch;

    void OnCreate() override;

    Arcwyn::Spells::BaseSpells* FindSpellByID(int32_t ID) const;
    // Exact, case-sensitive comparison.
    Arcwyn::Spells::BaseSpells* FindSpellByName(const std::string& name) const;
    Arcwyn::Spells::BaseSpells* CurrentBaseSpell() const;

    void ChangeRight();
    void Back();

private:
    int32_t SumSkills() const;
    void ChangeSkill();
};
