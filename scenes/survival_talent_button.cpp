/*
 * Decides afresh each frame, from the talent manager, the wave driver's panel, the player and the
 * gift bag, whether the control shows and what it says.
 */
#include "scenes/survival_talent_button.h"

#include <string>

#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "ui/gift_bag.h"

namespace survival {

void TalentButton::VisitRefs(engine::RefVisitor& v) {
    v(button);
    v(label);
    v(gifts);
}

void TalentButton::OnUpdate() {
    engine::GameObject* control = button.get();
    if (!control) return;
    const TalentManager* talents = TalentManager::Instance.get();
    const SurvivalMotor* motor = SurvivalMotor::Instance.get();
    const engine::Window* panel = motor ? motor->upgradeUI.get() : nullptr;
    const auto* player = Arcwyn::Characters::Player::Instance.get();
    const Arcwyn::UI::GiftBag* bag = gifts.get();
    // A missing source counts as zero; 2 spendable points and 1 in the bag give "Talents: 3".
    const int points = (talents ? talents->spendablePoints : 0) + (bag ? bag->Count(Arcwyn::UI::GiftBag::kTalentPoint) : 0);
    // A missing panel or player hides the control too.
    const bool shown = points > 0 && panel && !panel->isOpen() && player && !player->IsDead();
    // Only the child is switched, so this component's own object stays active and can show it
    // again.
    if (control->activeSelf() != shown) control->SetActive(shown);
    if (engine::Text* text = label.get(); text && shown) {
        const std::string caption = "Talents: " + std::to_string(points);
        if (text->text != caption) text->text = caption;
    }
}

}  // namespace survival
