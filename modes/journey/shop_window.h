#pragma once
// The journey's shop window: the purse, one card per item the shop sells (its name, what it
// does, and a Buy control showing its price, green while the gold reaches it, or "Owned" once
// bought) and a line saying what the last tap did ("Bought Stout Heart for 120 gold.", "Not enough gold: ..."). It buys with the
// player record and the purchases of the object it is given (Arcwyn::Maps::Buy).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ShopWindow : public engine::ComponentT<ShopWindow> {
public:
    struct Card {
        std::string item;  // the shop item's id
        engine::Ref<engine::Button> buy;
        engine::Ref<engine::Text> buyCaption;
    };

    engine::Ref<engine::GameObject> recordHolder;  // carries the CharacterDataHandler and the PurchasesHandler
    engine::Ref<engine::Text> purse;               // "Gold: 420"
    engine::Ref<engine::Text> message;
    std::vector<Card> cards;
    // The Buy control's look while the gold reaches the price, and while it does not (it still
    // answers, to say why nothing is bought).
    engine::SpritePtr affordable, tooDear;

    // Bound to the cards' Buy controls.
    void Buy(const std::string& item);

    // Keeps the purse and the cards current while the window is open.
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;

private:
    void Show();
};
