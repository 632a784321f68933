#pragma once
// The combo book: one combo at a time (name, description, the spells of its chain and the
// spells it casts), paged forward with a wrap from the last combo to the first. The icons go
// to image objects named "skill_1", "skill_2", ... and "cast_1", "cast_2", ...; images past
// the current combo's lists keep what they showed before.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "ui/book_spells.h"

class CombosMenu : public engine::ComponentT<CombosMenu> {
public:
    Arcwyn::UI::SpellArrays spells;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> desc;
    int32_t currentCombo = 0;  // index into the combo catalogue

    void OnCreate() override;

    void ChangeRight();
    void Back();

private:
    void ChangeCombo();
    void ShowIcons(const std::string& prefix, const std::vector<int32_t>& spellIds) const;
    Arcwyn::Spells::BaseSpells* FindSpellByID(int32_t ID) const;
};
