#include "modes/journey/journey_record_view.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "services/player_data/character_data_handler.h"

void JourneyRecordView::VisitRefs(engine::RefVisitor& v) {
    v(recordHolder);
    v(levelText);
    v(moneyText);
    v(finishedText);
}

void JourneyRecordView::OnStart() {
    const engine::GameObject* holder = recordHolder.get();
    const CharacterDataHandler* handler = holder ? holder->GetComponent<CharacterDataHandler>() : nullptr;
    const std::shared_ptr<PlayerData> record = handler ? handler->PData() : nullptr;
    if (!record) return;
    const size_t finished = record->levels ? record->levels->size() : 0;
    if (engine::Text* t = levelText.get()) t->text = "Level reached: " + std::to_string(record->currentLevel);
    if (engine::Text* t = moneyText.get()) t->text = "Gold: " + std::to_string(record->money);
    if (engine::Text* t = finishedText.get()) t->text = "Levels finished: " + std::to_string(finished);
}
