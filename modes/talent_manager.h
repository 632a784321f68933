#pragma once
// The talent panel between survival levels: two upgrade offers drawn by the level rule, the
// talent points, the choice, and the rerolls (free, after an advert, or with a bonus point).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "modes/ui_slot.h"

namespace Arcwyn::Spells { class BaseSpells; }
class SpellUpgrade;

class TalentManager : public engine::ComponentT<TalentManager> {
public:
    // One offer: the upgrade and the spell it improves (catalogue records, shared).
    struct KVP {
        Arcwyn::Spells::BaseSpells* spell = nullptr;
        SpellUpgrade* spellUpgrade = nullptr;
    };

    static engine::Ref<TalentManager> Instance;

    KVP slot1;
    KVP slot2;
    engine::Ref<engine::Text> talentPoints;
    engine::Ref<UISlotMono> UIslot1;
    engine::Ref<UISlotMono> UIslot2;
    int spendablePoints = 0;

    void OnStart() override;
    void OnDestroy() override;
    void VisitRefs(engine::RefVisitor& v) override;
    void DigestState(engine::StateDigest& digest) const override;

    // Draws two offers for the current level.
    void RerollUpgradeables();
    // Fills both slot views and the points text from the current offers.
    void DisplaySlots();

    // Bound to the panel's controls.
    void Choose(const std::string& slot);
    void RerollReroll();
    void WatchAdForReroll();
    void AutoUpdate();
    // When the player has earned an advert's reward (the panel listens from its start).
    void RerollFromAD();

    // Fills the placeholders of a talent text from the offer.
    static std::string DescFilter(std::string desc, const KVP& offer);

    // Draws made so far (level-ups, choices, rerolls).
    int drawCount() const { return drawCount_; }

private:
    void ShowPoints();
    void Display(UISlotMono* view, const KVP& offer);

    int drawCount_ = 0;
    int rewardToken_ = 0;  // the subscription to the advert reward
};
