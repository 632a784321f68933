#pragma once
// The character window's page: the player record's level, money and finished levels, read
// from the CharacterDataHandler on the given object when its window first opens.
#include "engine/core/component.h"

namespace engine {
class Text;
}

class JourneyRecordView : public engine::ComponentT<JourneyRecordView> {
public:
    engine::Ref<engine::GameObject> recordHolder;  // carries the CharacterDataHandler
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::Text> finishedText;

    void OnStart() override;
    void VisitRefs(engine::RefVisitor& v) override;
};
