#pragma once
// What the spell book and the combo book share: their own copy of the catalogue's spell lists,
// the look-ups by id and name over that copy, and putting a spell's icon on a UI image.
#include <cstdint>
#include <string>
#include <vector>

#include "spells/base_spells.h"

namespace engine {
class Image;
}
namespace Arcwyn::Spells::database {
class SpellDatabase;
}

namespace Arcwyn::UI {

// Five lists in catalogue order: attack, buff, debuff, heal, dot. Every search walks them in
// this order, each from its first entry.
using SpellArrays = std::vector<std::vector<Spells::BaseSpells*>>;

// The catalogue's spells as the books keep them; five empty lists without a catalogue.
SpellArrays CopySpellArrays(const Spells::database::SpellDatabase* catalogue);
// The first spell whose id is `id`, or null.
Spells::BaseSpells* FindSpellByID(const SpellArrays& spells, int32_t id);
// The first spell whose name is `name` (exact, case-sensitive), or null.
Spells::BaseSpells* FindSpellByName(const SpellArrays& spells, const std::string& name);
// Shows the spell's icon on `image`. An image with nothing to show is switched off rather than
// left as a blank rectangle (a spell without an icon breaks the catalogue's rules).
void ShowIcon(engine::Image& image, const Spells::BaseSpells* spell);

}  // namespace Arcwyn::UI
