#include "modes/journey/shop_window.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/sound_cues.h"
#include "modes/journey/shop.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/purchases_handler.h"

namespace {
const engine::Color kAffordable = engine::Color::Rgb(255, 248, 230);
const engine::Color kTooDear = engine::Color::Rgb(255, 150, 130);
}  // namespace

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
        // One the player cannot afford still answers, to say why it is not bought.
        if (engine::Button* b = card.buy.get()) b->interactable = !owned;
        if (engine::Text* t = card.buyCaption.get()) {
            t->text = owned ? "Owned" : std::to_string(item->price) + " gold";
            t->color = owned || player->money >= item->price ? kAffordable : kTooDear;
        }
    }
}

void ShopWindow::Buy(const std::string& id) {
    engine::GameObject* holder = recordHolder.get();
    CharacterDataHandler* playerFile = holder ? holder->GetComponent<CharacterDataHandler>() : nullptr;
    PurchasesHandler* purchasesFile = holder ? holder->GetComponent<PurchasesHandler>() : nullptr;
    const Arcwyn::Maps::ShopCatalogue* shop = Arcwyn::Maps::ShopCatalogue::Instance();
    const Arcwyn::Maps::ShopItem* item = shop ? shop->Find(id) : nullptr;
    if (!playerFile || !purchasesFile || !item) return;
    const Arcwyn::Maps::PurchaseOutcome outcome = Arcwyn::Maps::Buy(*item, *playerFile, *purchasesFile);
    if (outcome.bought) Arcwyn::Sound::TalentTaken();
    if (engine::Text* t = message.get()) t->text = outcome.line;
    Show();
}
