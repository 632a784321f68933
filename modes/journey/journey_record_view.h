#pragma once
// A page of the player record, read from the CharacterDataHandler on the given object when its
// window first opens: the character window shows the levels finished, the highest open level,
// the stars and the gold; the shop shows the gold alone. A text left unset is not shown.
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

    void OnStart() override;
    void VisitRefs(engine::RefVisitor& v) override;
};
