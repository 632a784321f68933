/*
 * Rewrites the page's texts on every update from two components of one holder object, the player's
 * data and the purchases. Nothing is cached between updates, so a level won or an item bought
 * shows on the next one. The lines come in two stages: progress and gold need only the player
 * record, while the purchase lines also need the purchases and the shop catalogue. A stage whose
 * source is missing returns early and leaves its texts as they last were.
 */
#include "modes/journey/journey_record_view.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "modes/journey/journey_progress.h"
#include "modes/journey/map_database.h"
#include "modes/journey/shop.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/purchases_handler.h"

void JourneyRecordView::VisitRefs(engine::RefVisitor& v) {
    v(recordHolder);
    v(finishedText);
    v(levelText);
    v(starsText);
    v(moneyText);
    v(boughtText);
    v(boonsText);
}

void JourneyRecordView::OnUpdate() {
    const engine::GameObject* holder = recordHolder.get();
    const CharacterDataHandler* handler = holder ? holder->GetComponent<CharacterDataHandler>() : nullptr;
    const std::shared_ptr<PlayerData> record = handler ? handler->PData() : nullptr;
    if (!record) return;
    const auto* catalogue = Arcwyn::Maps::Database::MapDatabase::Instance();
    // A missing catalogue counts as 0 maps, so the totals below read "of 0" while the gold line
    // still shows.
    const int maps = catalogue ? static_cast<int>(catalogue->maps.size()) : 0;
    auto show = [](const engine::Ref<engine::Text>& ref, const std::string& text) {
        if (engine::Text* t = ref.get()) t->text = text;
    };
    show(finishedText, "Levels finished: " + std::to_string(Arcwyn::Maps::LevelsFinished(*record)) + " of " +
                           std::to_string(maps));
    show(levelText, "Highest level: " + std::to_string(Arcwyn::Maps::HighestOpen(*record, maps)));
    show(starsText, "Stars: " + std::to_string(Arcwyn::Maps::TotalStars(*record)) + " of " +
                        std::to_string(maps * Arcwyn::Maps::kMaxStars));
    show(moneyText, "Gold: " + std::to_string(record->money));

    const PurchasesHandler* purchases = holder->GetComponent<PurchasesHandler>();
    const std::shared_ptr<PurchaseRecord> bought = purchases ? purchases->Purchases() : nullptr;
    const Arcwyn::Maps::ShopCatalogue* shop = Arcwyn::Maps::ShopCatalogue::Instance();
    if (!bought || !shop) return;
    const Arcwyn::Maps::Boons boons = Arcwyn::Maps::BoonsOf(*bought, *shop);
    std::string names;
    // BoonsOf walks the shop's items, so an owned id that the shop does not list is absent here
    // too.
    for (const Arcwyn::Maps::ShopItem* item : boons.items) names += (names.empty() ? "" : ", ") + item->name;
    show(boughtText, "Bought: " + (names.empty() ? std::string("nothing yet") : names));
    show(boonsText, boons.items.empty() ? "The shop sells help for journey fights."
                                        : "In journey fights: " + Arcwyn::Maps::DescribeBoons(boons));
}
