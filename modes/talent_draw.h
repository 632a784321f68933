#pragma once
// The draw of the two talent offers. At levels 2, 10 and 20 the offers come from the unique
// upgrades the player does not hold yet, at every other level from the repeatable ones; the two
// offers are different catalogue entries, every ordered pair equally likely.
//
// When the level's pool has fewer than two eligible entries left, the offers are drawn from
// everything eligible in both pools (repeatable entries, and unique ones not held); with only one
// eligible upgrade in the whole catalogue it is offered alone (second offer empty), with none
// both offers are empty. The draw always ends.
#include <vector>

class SpellUpgrade;

struct TalentOffers {
    SpellUpgrade* first = nullptr;
    SpellUpgrade* second = nullptr;
};

bool IsUniqueTalentLevel(int level);

// `catalogue` in catalogue order; `held` the player's upgrades (records compared by identity).
// Random numbers come from the engine's shared generator.
TalentOffers DrawTalentOffers(const std::vector<SpellUpgrade*>& catalogue, int level,
                              const std::vector<SpellUpgrade*>& held);
