/*
 * Checks the rules for drawing two talent offers from a catalogue, given the level and the
 * upgrades already held. Of the levels tested, 2, 10 and 20 draw unique upgrades and the others
 * repeatable ones. Held uniques drop out, a pool that is too small is filled up from the other
 * one, and an offer that cannot be filled is null. Where chance plays a part, the tests seed the
 * generator and check what must hold for a pair instead of expecting a certain one.
 */
#include "modes/talent_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/random.h"
#include "spells/spell_upgrade.h"

namespace {

// A catalogue of `unique` unique and `repeatable` repeatable upgrades, uniques first.
struct Catalogue {
    // Indexes matter to the tests: Catalogue(5, 8) has uniques at 0 to 4 and repeatables at 5 to
    // 12, with spell IDs one higher than the index.
    Catalogue(int unique, int repeatable) {
        for (int i = 0; i < unique + repeatable; ++i) {
            auto upgrade = std::make_unique<SpellUpgrade>();
            upgrade->spellID = i + 1;
            upgrade->canHaveMultipleTimes = i >= unique;
            // The raw pointer is taken before the move. The upgrade itself stays where it is on
            // the heap, so the pointer is valid as long as the catalogue lives.
            list.push_back(upgrade.get());
            owned.push_back(std::move(upgrade));
        }
    }
    std::vector<SpellUpgrade*> uniques() const {
        std::vector<SpellUpgrade*> out;
        for (SpellUpgrade* u : list)
            if (!u->canHaveMultipleTimes) out.push_back(u);
        return out;
    }
    std::vector<std::unique_ptr<SpellUpgrade>> owned;
    std::vector<SpellUpgrade*> list;
};

// Compares addresses, so two upgrades with equal values still count as different.
bool Contains(const std::vector<SpellUpgrade*>& list, const SpellUpgrade* u) {
    return std::find(list.begin(), list.end(), u) != list.end();
}

TEST(TalentDraw, LevelDecidesThePool) {
    engine::Random::Seed(7);
    const Catalogue catalogue(5, 8);
    // The neighbours 9, 11, 19 and 21 pin down the exact levels, and 30 and 40 show that not every
    // tenth level is a unique one.
    const struct {
        int level;
        bool unique;
    } cases[] = {{1, false}, {2, true},   {3, false},  {9, false},  {10, true},
                 {11, false}, {19, false}, {20, true}, {21, false}, {30, false}, {40, false}};
    for (const auto& c : cases) {
        for (int draw = 0; draw < 50; ++draw) {
            const TalentOffers offers = DrawTalentOffers(catalogue.list, c.level, {});
            ASSERT_NE(offers.first, nullptr);
            ASSERT_NE(offers.second, nullptr);
            // The offers must differ even in a single draw, as a player choosing between two equal
            // ones would have no choice.
            EXPECT_NE(offers.first, offers.second) << "level " << c.level;
            EXPECT_EQ(!offers.first->canHaveMultipleTimes, c.unique) << "level " << c.level;
            EXPECT_EQ(!offers.second->canHaveMultipleTimes, c.unique) << "level " << c.level;
        }
    }
}

TEST(TalentDraw, HeldUniqueIsNeverOfferedAgain) {
    engine::Random::Seed(11);
    const Catalogue catalogue(5, 8);
    // Two of the five uniques are held, which leaves three: enough for a pair without borrowing
    // from the repeatables.
    const std::vector<SpellUpgrade*> held = {catalogue.list[1], catalogue.list[3]};
    for (int draw = 0; draw < 500; ++draw) {
        const TalentOffers offers = DrawTalentOffers(catalogue.list, 10, held);
        EXPECT_FALSE(Contains(held, offers.first));
        EXPECT_FALSE(Contains(held, offers.second));
        EXPECT_NE(offers.first, offers.second);
    }
}

TEST(TalentDraw, HeldRepeatableCanBeOfferedAgain) {
    engine::Random::Seed(3);
    const Catalogue catalogue(5, 2);  // only two repeatables: both are offered every time
    // One upgrade is listed twice here, so this also covers a repeatable that has been taken more
    // than once.
    const std::vector<SpellUpgrade*> held = {catalogue.list[5], catalogue.list[5], catalogue.list[6]};
    const TalentOffers offers = DrawTalentOffers(catalogue.list, 4, held);
    EXPECT_TRUE(Contains(held, offers.first));
    EXPECT_TRUE(Contains(held, offers.second));
}

TEST(TalentDraw, EveryOrderedPairOfEligibleEntriesComesUp) {
    engine::Random::Seed(5);
    const Catalogue catalogue(4, 0);
    const std::vector<SpellUpgrade*> held = {catalogue.list[0]};
    std::set<std::pair<SpellUpgrade*, SpellUpgrade*>> seen;
    // Spread evenly, 600 draws give each of the six pairs about 100 turns, so a pair that is never
    // seen points to a biased draw.
    for (int draw = 0; draw < 600; ++draw) {
        const TalentOffers offers = DrawTalentOffers(catalogue.list, 2, held);
        seen.insert({offers.first, offers.second});
    }
    EXPECT_EQ(seen.size(), 6u);  // 3 eligible entries, 3 x 2 ordered pairs
}

TEST(TalentDraw, ShortPoolBorrowsFromTheOtherPool) {
    engine::Random::Seed(9);
    const Catalogue catalogue(3, 4);
    // Two of three uniques held at level 20: the last unique and the repeatables are offered.
    const std::vector<SpellUpgrade*> held = {catalogue.list[0], catalogue.list[1]};
    bool sawLastUnique = false;
    for (int draw = 0; draw < 200; ++draw) {
        const TalentOffers offers = DrawTalentOffers(catalogue.list, 20, held);
        ASSERT_NE(offers.first, nullptr);
        ASSERT_NE(offers.second, nullptr);
        EXPECT_NE(offers.first, offers.second);
        EXPECT_FALSE(Contains(held, offers.first));
        EXPECT_FALSE(Contains(held, offers.second));
        // The last unique need not be in every pair, so its appearance is gathered over all draws
        // and checked once at the end.
        sawLastUnique |= offers.first == catalogue.list[2] || offers.second == catalogue.list[2];
    }
    EXPECT_TRUE(sawLastUnique);

    // A repeatable level with one repeatable upgrade also reaches into the unique pool.
    const Catalogue oneRepeatable(2, 1);
    // Level 3 calls for repeatables, but there is one among the three upgrades. The other offer
    // can be filled only by a unique.
    const TalentOffers offers = DrawTalentOffers(oneRepeatable.list, 3, {});
    ASSERT_NE(offers.first, nullptr);
    ASSERT_NE(offers.second, nullptr);
    EXPECT_NE(offers.first, offers.second);
}

TEST(TalentDraw, EndsWithOneOrNoEligibleUpgrade) {
    // No seed is needed: each draw below has a single possible result.
    const Catalogue catalogue(2, 0);
    // One unique is held and one is left. It goes into the first offer, so callers that find
    // second null may still have a first.
    const TalentOffers single = DrawTalentOffers(catalogue.list, 2, {catalogue.list[0]});
    EXPECT_EQ(single.first, catalogue.list[1]);
    EXPECT_EQ(single.second, nullptr);

    // Passing the whole catalogue as held leaves nothing to offer at a unique level, with no
    // repeatables to fall back on.
    const TalentOffers none = DrawTalentOffers(catalogue.list, 10, catalogue.list);
    EXPECT_EQ(none.first, nullptr);
    EXPECT_EQ(none.second, nullptr);

    const TalentOffers empty = DrawTalentOffers({}, 3, {});
    EXPECT_EQ(empty.first, nullptr);
    EXPECT_EQ(empty.second, nullptr);
}

}  // namespace
