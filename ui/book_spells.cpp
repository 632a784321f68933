/*
 * Keeps the books' spell look-ups on plain vectors of pointers: copying the lists copies no spell,
 * so a search returns the catalogue's own object. Both searches walk the lists from the start and
 * stop at the first match.
 */
#include "ui/book_spells.h"

#include "engine/ui/image.h"
#include "spells/database/spell_database.h"
#include "spells/spell_icon.h"

namespace Arcwyn::UI {

SpellArrays CopySpellArrays(const Spells::database::SpellDatabase* catalogue) {
    return catalogue ? catalogue->KindLists() : SpellArrays(5);
}

Spells::BaseSpells* FindSpellByID(const SpellArrays& spells, int32_t id) {
    for (const auto& list : spells)
        for (Spells::BaseSpells* spell : list)
            if (spell->ID() == id) return spell;
    return nullptr;
}

Spells::BaseSpells* FindSpellByName(const SpellArrays& spells, const std::string& name) {
    for (const auto& list : spells)
        for (Spells::BaseSpells* spell : list)
            if (spell->SpellName() == name) return spell;
    return nullptr;
}

void ShowIcon(engine::Image& image, const Spells::BaseSpells* spell) {
    // The sprite is set first because the next line reads it back to decide whether the image
    // shows.
    image.sprite = Spells::IconSprite(spell);
    image.enabled = image.sprite != nullptr;
}

}  // namespace Arcwyn::UI
