/*
 * Draws the shop from the records on recordHolder and passes purchases to Arcwyn::Maps::Buy.
 * Nothing is cached: Show looks up the player data, the purchases and the catalogue afresh on each
 * update, so gold or ownership changed elsewhere appears by itself. Buy makes the purchase, writes
 * the outcome's line to message and calls Show again.
 */
#include "modes/journey/shop_window.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/sound_cues.h"
#include "modes/journey/shop.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/purchases_handler.h"

void ShopWindow::VisitRefs(engine::RefVisitor& v) {
    v(recordHolder);
    v(purse);
    v(message);
    for (Card& card : cards) {
        v(card.buy);
        v(card.buyCaption);
    }
}

void ShopWindow::OnUpdate() { Show(); }

// Leaves the purse and cards as they last stood when the player data, the purchases or the
// catalogue is missing.
void ShopWindow::Show() {
    const engine::GameObject* holder = recordHolder.get();
    const CharacterDataHandler* playerFile = holder ? holder->GetComponent<CharacterDataHandler>() : nullptr;
    const PurchasesHandler* purchasesFile = holder ? holder->GetComponent<PurchasesHandler>() : nullptr;
    const std::shared_ptr<PlayerData> player = playerFile ? playerFile->PData() : nullptr;
    const std::shared_ptr<PurchaseRecord> bought = purchasesFile ? purchasesFile->Purchases() : nullptr;
    const Arcwyn::Maps::ShopCatalogue* shop = Arcwyn::Maps::ShopCatalogue::Instance();
    if (!player || !bought || !shop) return;
    if (engine::Text* t = purse.get()) t->text = "Gold: " + std::to_string(player->money);
    for (const Card& card : cards) {
        const Arcwyn::Maps::ShopItem* item = shop->Find(card.item);
        if (!item) continue;
        const bool owned = bought->Owns(item->id);
        if (engine::Button* b = card.buy.get()) {
            // Ownership alone disables the control; one that is too dear still takes the tap, so
            // that Buy can give the reason.
            b->interactable = !owned;
            // A price equal to the gold counts as affordable: with 120 gold, a price of 120 gets
            // affordable and 121 gets tooDear. An owned item has the affordable look whatever gold
            // is left.
            if (auto* image = b->gameObject().GetComponent<engine::Image>())
                if (const engine::SpritePtr& look = owned || player->money >= item->price ? affordable : tooDear) image->sprite = look;
        }
        if (engine::Text* t = card.buyCaption.get()) t->text = owned ? "Owned" : std::to_string(item->price) + " gold";
    }
}

void ShopWindow::Buy(const std::string& id) {
    engine::GameObject* holder = recordHolder.get();
    CharacterDataHandler* playerFile = holder ? holder->GetComponent<CharacterDataHandler>() : nullptr;
    PurchasesHandler* purchasesFile = holder ? holder->GetComponent<PurchasesHandler>() : nullptr;
    const Arcwyn::Maps::ShopCatalogue* shop = Arcwyn::Maps::ShopCatalogue::Instance();
    const Arcwyn::Maps::ShopItem* item = shop ? shop->Find(id) : nullptr;
    if (!playerFile || !purchasesFile || !item) return;
    // The qualified name is needed: a plain Buy would find this member function.
    const Arcwyn::Maps::PurchaseOutcome outcome = Arcwyn::Maps::Buy(*item, *playerFile, *purchasesFile);
    if (outcome.bought) Arcwyn::Sound::TalentTaken();
    if (engine::Text* t = message.get()) t->text = outcome.line;
    Show();
}
