/*
 * Hands the bought shop items' effects to the player once in this component's life. OnUpdate waits
 * for a player character, then Apply merges the purchase record and the shop catalogue into one
 * Boons value and spreads it over the player, the talent manager and the talent panel.
 */
#include "modes/journey/journey_boons.h"

#include <string>

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/run_report.h"
#include "modes/fight_driver.h"
#include "modes/journey/shop.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "services/player_data/purchases_handler.h"
#include "spells/database/spell_upgrade_database.h"

using Arcwyn::Characters::Player;

void JourneyBoons::OnUpdate() {
    if (applied_ || !Player::Instance) return;
    // Set before Apply, so an early return there, as with no purchase record, is final and not
    // tried again next frame.
    applied_ = true;
    Apply();
}

void JourneyBoons::Apply() {
    Player* player = Player::Instance.get();
    const PurchasesHandler* handler = gameObject().GetComponent<PurchasesHandler>();
    const std::shared_ptr<PurchaseRecord> record = handler ? handler->Purchases() : nullptr;
    const Arcwyn::Maps::ShopCatalogue* shop = Arcwyn::Maps::ShopCatalogue::Instance();
    if (!record || !shop) return;
    const Arcwyn::Maps::Boons boons = Arcwyn::Maps::BoonsOf(*record, *shop);
    // Reported before the empty check, so a fight without items still records 0.
    engine::RunReport::Set("journey_items", static_cast<int>(boons.items.size()));
    if (boons.items.empty()) return;

    // The boon adds to the maximum: maxHp 100 with 20 bought passes 120.
    if (boons.health > 0) player->StartWithHealth(player->maxHp + boons.health);
    const SpellUpgradeDatabase* talents = SpellUpgradeDatabase::Instance();
    for (const std::string& name : boons.upgrades) {
        // Without a talent catalogue every name is logged as unknown; the other boons still apply.
        if (SpellUpgrade* upgrade = talents ? talents->FindByName(name) : nullptr) player->AddToUpgradesList(upgrade);
        else engine::Log("journey fight: the shop names a talent \"" + name + "\" the catalogue has not");
    }
    player->secondChances = boons.secondChances;
    player->secondChanceHp = boons.secondChanceHp;
    if (boons.secondChances > 0) player->OnSecondChance.Subscribe([] { FightDriver::ShowMessage("Second chance!"); });
    if (boons.talentPoints > 0)
        if (TalentManager* manager = TalentManager::Instance.get()) {
            // Added before the panel opens, so the points are already there to spend; without a
            // SurvivalMotor they stay but no panel opens.
            manager->spendablePoints += boons.talentPoints;
            manager->RerollUpgradeables();
            if (SurvivalMotor* motor = SurvivalMotor::Instance.get()) motor->OpenUpgradeUI();
        }

    std::string names;
    for (const Arcwyn::Maps::ShopItem* item : boons.items) names += (names.empty() ? "" : ", ") + item->name;
    engine::Log("journey fight: the shop's " + names + " go with the player (" + Arcwyn::Maps::DescribeBoons(boons) + ")");
}
