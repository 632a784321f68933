/*
 * Keeps the shared run report up to date while the fight runs. Values of the player and the
 * survival driver are overwritten on each update for as long as those exist, while falls and boss
 * arrivals are added up. Enemies are polled, so the two id lists make sure each one is counted
 * once.
 */
#include "scenes/survival_report.h"

#include <algorithm>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_api.h"
#include "engine/core/time.h"
#include "modes/survival_motor.h"

namespace survival {

namespace {
// At 60 frames a second this checks six times a second, so a body is normally seen several times
// before it goes.
constexpr uint64_t kCheckFrames = 10;  // a fallen enemy lies for a second before it goes

bool Holds(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

void RunFacts::OnUpdate() {
    using engine::RunReport::Set;
    if (const auto* player = Arcwyn::Characters::Player::Instance.get()) {
        Set("score", player->score);
        Set("talents_taken", static_cast<int>(player->GetUpgradesList().size()));
        Set("player_dead", player->IsDead());
    }
    if (const SurvivalMotor* motor = SurvivalMotor::Instance.get()) {
        Set("level", motor->Level());
        // A new run after a death starts again at level 1; the best level stays on the line.
        auto& all = engine::RunReport::All();
        const int best = all.contains("best_level") ? all["best_level"].get<int>() : 0;
        // After a death at level 7 the new run reports level 1, and max(7, 1) keeps 7.
        Set("best_level", std::max(best, motor->Level()));
        Set("wave", motor->wave());
    }
    if (engine::Time::frameCount() % kCheckFrames == 0) CountEnemies();
}

void RunFacts::CountEnemies() {
    for (const auto* enemy : engine::FindObjectsOfType<Arcwyn::Characters::Enemy::Enemy>()) {
        const int32_t id = enemy->GetInstanceID();
        if (enemy->Boss && !Holds(bossesSeen_, id)) {
            bossesSeen_.push_back(id);
            engine::RunReport::Add("bosses_spawned", 1);
        }
        if (enemy->IsDead() && !Holds(fallen_, id)) {
            fallen_.push_back(id);
            engine::RunReport::Add("enemies_defeated", 1);
            // A fallen boss counts in both totals.
            if (enemy->Boss) engine::RunReport::Add("bosses_defeated", 1);
        }
    }
}

}  // namespace survival
