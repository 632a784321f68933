#include "scenes/survival_report.h"

#include "characters/player.h"
#include "engine/core/run_report.h"
#include "modes/survival_motor.h"

namespace survival {

void RunFacts::OnUpdate() {
    using engine::RunReport::Set;
    if (const auto* player = Arcwyn::Characters::Player::Instance.get()) {
        Set("score", player->score);
        Set("talents_taken", static_cast<int>(player->GetUpgradesList().size()));
        Set("player_dead", player->IsDead());
    }
    if (const SurvivalMotor* motor = SurvivalMotor::Instance.get()) {
        Set("level", motor->Level());
        Set("wave", motor->wave());
    }
}

}  // namespace survival
