#pragma once
// What the player has picked up from the gifts of a fight, for the rest of the scene: draughts
// of catalogue spells, drunk from the HUD's draught buttons, and talent points, opened on the
// talent panel.
#include <map>
#include <string>

#include "engine/core/component.h"

namespace Arcwyn::UI {

class GiftBag : public engine::ComponentT<GiftBag> {
public:
    // What one gift holds: a draught of the spell with this id, or (0) a talent point.
    struct Content {
        int spellId = 0;
        bool isTalentPoint() const { return spellId == 0; }
        bool operator==(const Content&) const = default;
    };
    static constexpr Content kTalentPoint{0};

    void Add(Content content);
    int Count(Content content) const;
    // Takes one out; false when there is none.
    bool Take(Content content);

    // Drinks a draught: the player character takes its spell as if cast on itself (a heal
    // heals, a buff holds for its time), with no cooldown. False, and nothing taken, without a
    // draught of it or a player standing.
    bool DrinkDraught(int spellId);

    // "Mend draught", "Talent point": what the player is told a gift held.
    static std::string NameOf(Content content);

    void DigestState(engine::StateDigest& digest) const override;

private:
    std::map<int, int> counts_;  // by spell id, 0 for talent points
};

}  // namespace Arcwyn::UI
