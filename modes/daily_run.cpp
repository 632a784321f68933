/*
 * Marks the run report with the day at start, then checks the player each frame and submits the
 * score once, on the first frame that finds them dead.
 */
#include "modes/daily_run.h"

#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/run_report.h"
#include "modes/daily_challenge.h"

using Arcwyn::Characters::Player;

void DailyRun::OnStart() { engine::RunReport::Set("daily", day); }

void DailyRun::OnUpdate() {
    const Player* player = Player::Instance.get();
    if (kept_ || !player || !player->IsDead()) return;
    kept_ = true;
    // Read before KeepScore, which may replace it; a tie logs the old best as staying.
    const std::optional<int> before = Arcwyn::Daily::BestOf(day);
    Arcwyn::Daily::KeepScore(day, player->score);
    engine::Log("daily challenge of " + day + ": " + std::to_string(player->score) +
                (before && *before >= player->score ? " (the best today stays " + std::to_string(*before) + ")"
                                                    : " is the best today"));
}
