#pragma once
// The character window's page of the player record, read from the CharacterDataHandler and the
// PurchasesHandler on the given object while it is open: the levels finished, the highest open
// level, the stars, the gold, the items bought in the shop and what they give a journey fight. A
// text left unset is not shown.
#include "engine/core/component.h"

namespace engine {
class Text;
}

class JourneyRecordView : public engine::ComponentT<JourneyRecordView> {
public:
    engine::Ref<engine::GameObject> recordHolder;  // carries the CharacterDataHandler
    engine::Ref<engine::Text> finishedText;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> starsText;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> boughtText;  // "Bought: Stout Heart, Phoenix Feather"
    engine::Ref<engine::Text> boonsText;   // "In journey fights: +25 health, a second chance"

    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;
};
