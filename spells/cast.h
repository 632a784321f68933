#pragma once
// The spell caster on a character: turns a gesture name into a cast (spell lookup, cooldown
// check, projectile, cooldown, self-applied buffs and heals, the OnCast event) and runs the
// extra casts without cooldowns: multi-shots, rains and combos.
#include <array>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/multicast.h"

class SpellUpgrade;

namespace engine {
class GameObject;
}
namespace Arcwyn::Spells {
class BaseSpells;
class MessageLine;
class Projetile;
namespace Combos {
class Combo;
}
}  // namespace Arcwyn::Spells

namespace Arcwyn::Characters {

class Character;

class Cast : public engine::ComponentT<Cast> {
public:
    // Gesture name, spell name.
    using onCast = engine::Multicast<const std::string&, const std::string&>;

    // The caster's own copy of the catalogue's lists, in catalogue order; taken at start.
    std::array<std::vector<Spells::BaseSpells*>, 5> spells;
    engine::Ref<Spells::MessageLine> UI;
    onCast OnCast;
    engine::Ref<Character> parent;

    void OnStart() override;

    void SetParent(Character* character) { parent = character; }
    // Casts the spell of that gesture unless it is cooling down. `speed` is the push of the
    // projectile; `dmgMult` goes with it to whatever it hits.
    Spells::BaseSpells* Casting(const std::string& Gesture, float speed, float dmgMult, bool& isSuccessCast);
    bool IsOnCd(const Spells::BaseSpells* sp) const;
    void CastMulti(SpellUpgrade* upgr);
    void CastRain(SpellUpgrade* upgr);
    void ComboCasting(Spells::Combos::Combo* combo);
    // Applies a heal of that gesture at once, with nothing spawned and no cooldown.
    Spells::BaseSpells* CastingOnNetwork(const std::string& gesture);
    static Spells::BaseSpells* FindSpellByID(int32_t ID);

    // Where casts appear: the caster's x, y + 1.
    engine::Vec3 CastPoint() const;

private:
    Spells::BaseSpells* FindSpellByGesture(const std::string& Gesture) const;
    Spells::BaseSpells* FindSpellByName(const std::string& name) const;

    engine::Routine CastMultiShot(SpellUpgrade* upgr);
    engine::Routine CastRaining(SpellUpgrade* upgr);
    engine::Routine CastCombo(Spells::Combos::Combo* combo);

    // Spawns the spell's template (prefab, else icon) unrotated; null when it has neither.
    engine::GameObject* Spawn(const Spells::BaseSpells& spell, engine::Vec3 position) const;
    // Fills the projectile fields every cast sets.
    void Arm(Spells::Projetile& projectile, Spells::BaseSpells& spell, float speed) const;
};

}  // namespace Arcwyn::Characters
