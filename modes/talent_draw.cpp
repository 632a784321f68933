/*
 * Picks two upgrades from the catalogue by level and by what the player holds. DrawTalentOffers
 * first splits off the level's pool and counts its eligible entries. Two or more go to
 * DrawFromPool, which redraws until a pair fits; fewer are joined by the other pool's eligible
 * entries and go to DrawDistinct. The functions keep no state of their own besides the shared
 * random generator.
 */
#include "modes/talent_draw.h"

#include <algorithm>

#include "engine/core/random.h"
#include "spells/spell_upgrade.h"

namespace {

bool Holds(const std::vector<SpellUpgrade*>& held, const SpellUpgrade* upgrade) {
    return std::find(held.begin(), held.end(), upgrade) != held.end();
}

// Needs a non-null upgrade; PoolOf has already dropped null entries.
bool Eligible(const SpellUpgrade* upgrade, const std::vector<SpellUpgrade*>& held) {
    return upgrade->canHaveMultipleTimes || !Holds(held, upgrade);
}

std::vector<SpellUpgrade*> PoolOf(const std::vector<SpellUpgrade*>& catalogue, bool repeatable) {
    std::vector<SpellUpgrade*> pool;
    for (SpellUpgrade* upgrade : catalogue)
        if (upgrade && upgrade->canHaveMultipleTimes == repeatable) pool.push_back(upgrade);
    return pool;
}

// The level's own draw: two indices into the pool until the pair is acceptable. Needs at least
// two eligible entries, or it would never end.
TalentOffers DrawFromPool(const std::vector<SpellUpgrade*>& pool, const std::vector<SpellUpgrade*>& held) {
    const int n = static_cast<int>(pool.size());
    for (;;) {
        const int i = engine::Random::Range(0, n);
        const int j = engine::Random::Range(0, n);
        // A pool holds one kind, so testing entry i settles it for j as well. Repeatable entries
        // skip the held test.
        if (!pool[static_cast<size_t>(i)]->canHaveMultipleTimes) {
            if (Holds(held, pool[static_cast<size_t>(i)])) continue;
            if (Holds(held, pool[static_cast<size_t>(j)])) continue;
        }
        // A pair with the same index twice is drawn again; otherwise both offers could be the same
        // entry.
        if (i != j) return {pool[static_cast<size_t>(i)], pool[static_cast<size_t>(j)]};
    }
}

// Two different entries of a list whose every entry may be offered.
TalentOffers DrawDistinct(const std::vector<SpellUpgrade*>& candidates) {
    // Lists of none or one are answered here, because the loop below needs two entries to end.
    if (candidates.empty()) return {};
    if (candidates.size() == 1) return {candidates.front(), nullptr};
    const int n = static_cast<int>(candidates.size());
    for (;;) {
        const int i = engine::Random::Range(0, n);
        const int j = engine::Random::Range(0, n);
        if (i != j) return {candidates[static_cast<size_t>(i)], candidates[static_cast<size_t>(j)]};
    }
}

}  // namespace

// LevelUp raises the level before drawing, so the first level-up, to level 2, already offers
// unique upgrades.
bool IsUniqueTalentLevel(int level) { return level == 2 || level == 10 || level == 20; }

TalentOffers DrawTalentOffers(const std::vector<SpellUpgrade*>& catalogue, int level,
                              const std::vector<SpellUpgrade*>& held) {
    const bool repeatableLevel = !IsUniqueTalentLevel(level);
    const std::vector<SpellUpgrade*> pool = PoolOf(catalogue, repeatableLevel);
    const auto eligibleIn = [&held](const std::vector<SpellUpgrade*>& list) {
        std::vector<SpellUpgrade*> out;
        for (SpellUpgrade* upgrade : list)
            if (Eligible(upgrade, held)) out.push_back(upgrade);
        return out;
    };

    std::vector<SpellUpgrade*> candidates = eligibleIn(pool);
    // The count of two is what lets DrawFromPool end. It draws from the whole pool, held entries
    // included: with 10 unique entries and 8 held, 2 of the 100 index pairs are acceptable.
    if (candidates.size() >= 2) return DrawFromPool(pool, held);

    const std::vector<SpellUpgrade*> others = eligibleIn(PoolOf(catalogue, !repeatableLevel));
    // The two pools cannot overlap, as they differ in canHaveMultipleTimes. One unique entry left
    // and 12 repeatable ones make 13 candidates, all equally likely.
    candidates.insert(candidates.end(), others.begin(), others.end());
    return DrawDistinct(candidates);
}
