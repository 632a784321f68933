/*
 * Holds the two current talent offers and the points to spend on them. RerollUpgradeables draws
 * offers from the upgrade catalogue, the fight's level and the player's upgrades, and DisplaySlots
 * then copies them to the views; the draw alone changes nothing on screen, so the methods here
 * that redraw call both in that order. Choose spends a point, gives the upgrade to the player,
 * closes the panel and prepares the next pair. An advert's reward arrives through a subscription
 * held from OnStart to OnDestroy.
 */
#include "modes/talent_manager.h"

#include <string_view>

#include "characters/player.h"
#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/state_digest.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/sound_cues.h"
#include "modes/survival_motor.h"
#include "modes/talent_draw.h"
#include "services/ads/ad_manager.h"
#include "spells/database/spell_database.h"
#include "spells/database/spell_upgrade_database.h"
#include "spells/spell_icon.h"

using Arcwyn::Characters::Player;

engine::Ref<TalentManager> TalentManager::Instance;
namespace {
const engine::ProcessReset kResetTalentManager{"TalentManager::Instance", [] { TalentManager::Instance = nullptr; }};
}  // namespace

namespace {

// The pointers are borrowed: the database's upgradeList keeps ownership. Without a database the
// list is empty, and both offers come out empty.
std::vector<SpellUpgrade*> CatalogueUpgrades() {
    std::vector<SpellUpgrade*> out;
    if (const SpellUpgradeDatabase* db = SpellUpgradeDatabase::Instance())
        for (const auto& upgrade : db->upgradeList) out.push_back(upgrade.get());
    return out;
}

// A null upgrade gives an empty offer. The spell can be null even when the upgrade is set, so
// users of an offer test the two separately.
TalentManager::KVP OfferFor(SpellUpgrade* upgrade) {
    TalentManager::KVP offer;
    offer.spellUpgrade = upgrade;
    if (upgrade)
        if (const auto* spells = Arcwyn::Spells::database::SpellDatabase::Instance())
            offer.spell = spells->FindSpellByID(upgrade->spellID);
    return offer;
}

void ReplaceAll(std::string& text, std::string_view placeholder, const std::string& with) {
    // The search resumes after the inserted text. Starting again at the same place would never end
    // if the replacement contained the placeholder itself.
    for (size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + with.size()))
        text.replace(at, placeholder.size(), with);
}

}  // namespace

void TalentManager::DigestState(engine::StateDigest& digest) const {
    for (const KVP* offer : {&slot1, &slot2}) {
        digest.Value(offer->spell ? offer->spell->ID() : 0);
        digest.Text(offer->spellUpgrade ? offer->spellUpgrade->name : "");
    }
    digest.Value(spendablePoints);
    digest.Value(drawCount_);
}

void TalentManager::OnStart() {
    Instance = this;
    // The reward goes to the panel of the running fight, the one started last.
    rewardToken_ = AdManager::OnUserEarnedReward.Subscribe([self = engine::Ref<TalentManager>(this)] {
        if (TalentManager* talents = self.get(); talents && talents == Instance.get()) talents->RerollFromAD();
    });
}

// The event is static and outlasts this panel, so the token from OnStart is needed to take the
// listener off.
void TalentManager::OnDestroy() { AdManager::OnUserEarnedReward.Unsubscribe(rewardToken_); }

void TalentManager::VisitRefs(engine::RefVisitor& v) {
    v(talentPoints);
    v(UIslot1);
    v(UIslot2);
}

// Without a motor the draw uses level 1, which has the repeatable pool; without a player nothing
// counts as held. Points are neither checked nor spent here.
void TalentManager::RerollUpgradeables() {
    const SurvivalMotor* motor = SurvivalMotor::Instance.get();
    const int level = motor ? motor->Level() : 1;
    const Player* player = Player::Instance.get();
    const std::vector<SpellUpgrade*> held = player ? player->GetUpgradesList() : std::vector<SpellUpgrade*>{};

    const TalentOffers offers = DrawTalentOffers(CatalogueUpgrades(), level, held);
    slot1 = OfferFor(offers.first);
    slot2 = OfferFor(offers.second);
    ++drawCount_;
}

void TalentManager::DisplaySlots() {
    Display(UIslot1.get(), slot1);
    Display(UIslot2.get(), slot2);
    ShowPoints();
}

void TalentManager::Display(UISlotMono* view, const KVP& offer) {
    if (!view) return;
    // A slot without an offer (the catalogue has run out of eligible upgrades) is hidden.
    view->gameObject().SetActive(offer.spellUpgrade != nullptr);
    if (!offer.spellUpgrade) return;
    UISlot& slot = view->slot;
    if (engine::Text* name = slot.name.get()) name->text = offer.spellUpgrade->name;
    if (engine::Text* desc = slot.desc.get()) desc->text = DescFilter(offer.spellUpgrade->description, offer);
    if (engine::Image* image = slot.spellImg.get()) image->sprite = Arcwyn::Spells::IconSprite(offer.spell);
}

void TalentManager::ShowPoints() {
    if (engine::Text* text = talentPoints.get()) text->text = "Talent points left:" + std::to_string(spendablePoints);
}

// Works on its own copy, so the catalogue's description keeps its placeholders for the next offer.
// The replacements run one after another, so a placeholder inside an inserted spell or upgrade
// name is filled too if its turn comes later.
std::string TalentManager::DescFilter(std::string desc, const KVP& offer) {
    const SpellUpgrade* upgrade = offer.spellUpgrade;
    if (!upgrade) return desc;
    using engine::FormatFloat;
    ReplaceAll(desc, "{name}", offer.spell ? offer.spell->SpellName() : std::string());
    ReplaceAll(desc, "{u_name}", upgrade->name);
    ReplaceAll(desc, "{d_value}", FormatFloat(upgrade->damageTypeValue));
    ReplaceAll(desc, "{value}", FormatFloat(upgrade->value));
    ReplaceAll(desc, "{waves}", std::to_string(upgrade->rainWaves));
    ReplaceAll(desc, "{dens}", std::to_string(upgrade->rainDens));
    // The percent sign is added here, so a description writes only {chance}.
    ReplaceAll(desc, "{chance}", FormatFloat(upgrade->triggerChance) + "%");
    ReplaceAll(desc, "{multi}", std::to_string(upgrade->multiShotCount));
    return desc;
}

void TalentManager::Choose(const std::string& slot) {
    if (spendablePoints <= 0) return;
    // Points into slot1 or slot2 rather than copying, so it must be used before RerollUpgradeables
    // overwrites them.
    const KVP* chosen = slot == "1" ? &slot1 : slot == "2" ? &slot2 : nullptr;
    // An empty slot is hidden; should a press reach it anyway, it costs nothing.
    if (chosen && !chosen->spellUpgrade) return;

    spendablePoints -= 1;
    ShowPoints();
    if (chosen) {
        Arcwyn::Sound::TalentTaken();
        engine::Log(chosen->spellUpgrade->name);
        // Done before the redraw, which reads the player's upgrades to leave out unique ones
        // already held.
        if (Player* player = Player::Instance.get()) player->AddToUpgradesList(chosen->spellUpgrade);
    }
    // The panel closes after each choice, even with points left. With 2 points, one choice leaves
    // 1, and SurvivalMotor::OpenUpgradeUI can then show the new pair.
    if (SurvivalMotor* motor = SurvivalMotor::Instance.get())
        if (engine::Window* panel = motor->upgradeUI.get()) panel->Close();
    RerollUpgradeables();
    DisplaySlots();
}

void TalentManager::RerollReroll() {
    RerollUpgradeables();
    DisplaySlots();
}

void TalentManager::RerollFromAD() {
    RerollUpgradeables();
    DisplaySlots();
}

// The bonus point is added first, so that DisplaySlots already shows the new total.
void TalentManager::AutoUpdate() {
    spendablePoints += 1;
    RerollUpgradeables();
    DisplaySlots();
}

// Only asks for the video. The offers change later, in RerollFromAD, when the reward event is
// raised; without an AdManager nothing happens.
void TalentManager::WatchAdForReroll() {
    if (AdManager* ads = AdManager::Instance.get()) ads->RequestRewardedVideo();
}
