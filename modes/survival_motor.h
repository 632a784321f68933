#pragma once
// The survival fight's driver: a wave timer that spawns an enemy (a boss on every fifth level) and
// a level timer that raises the level, gives a talent point and opens the talent panel. While the
// panel is open (AIPause) both timers and enemy movement stand still.
#include <string>
#include <vector>

#include "characters/enemy/enemy_pause.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
class Window;
}  // namespace engine

namespace Arcwyn::Characters::Enemy {
class Enemy;
}

// The pause switch (AIPause, SetAIPause) is the enemies' EnemyPause.
class SurvivalMotor : public engine::ComponentT<SurvivalMotor, Arcwyn::Characters::EnemyPause> {
public:
    static engine::Ref<SurvivalMotor> Instance;
    // Identifier of the current run, under which the final score is submitted.
    static std::string matchID;

    engine::Ref<engine::Text> levelInfo;
    std::vector<engine::Ref<engine::GameObject>> enemies;
    engine::Ref<engine::GameObject> boss;
    float timeBetweenNextLevel = 30.0f;
    float timeBetweenNextWave = 3.5f;
    engine::Ref<engine::Window> upgradeUI;
    int Chance = 10;
    // A boss comes on every fifth level (survival's rule); a journey map may have its own.
    bool bossEveryFifthLevel = true;
    // The run's identifier, drawn before the fight (the daily challenge's, which seeds every
    // draw of the fight from its day); empty: a new GUID when the fight starts.
    std::string runId;

    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level; }
    int wave() const { return wave_; }
    float levelTimer() const { return levelTimer_; }
    float waveTimer() const { return waveTimer_; }
    engine::Vec3 mapRight() const { return mapRight_; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void VisitRefs(engine::RefVisitor& v) override;
    void DigestState(engine::StateDigest& digest) const override;

    // Sets the fight at `level` before its first wave: its enemies' health and speed, and the
    // spawn interval and level length that survival has reached at that level.
    void StartAtLevel(int level);
    // Keeps only the enemy kinds (templates by name) listed; names of no kind are logged. When
    // none is left, every kind stays.
    void KeepEnemyKinds(const std::vector<std::string>& names);

    // The fight is won: no more waves or level-ups, and the talent panel closes.
    void Stop();
    bool stopped() const { return stopped_; }
    // No more waves or level-ups, while the fight goes on (a journey map's boss comes).
    void HoldWaves() { wavesHeld_ = true; }
    bool wavesHeld() const { return wavesHeld_; }

    void OnUpgradeUIClosed();
    void CloseUpgradeUI();
    // The HUD's talent control: opens the panel again, as a level-up does, while talent points
    // remain unspent (the player stands and the fight goes on).
    void OpenUpgradeUI();
    void UpdateText();
    void SpawnEnemy();
    // The boss copy's Enemy, or null when there is no boss template.
    Arcwyn::Characters::Enemy::Enemy* SpawnBoss();

private:
    void LevelUp();
    // What a level-up does to the schedule: waves come a little faster, levels last longer.
    void AdvanceSchedule();
    engine::Vec3 SpawnPoint() const { return {mapRight_.x, mapRight_.y + 1.0f, 0}; }

    int level_ = 0;
    int wave_ = 0;
    bool stopped_ = false;
    bool wavesHeld_ = false;
    float levelTimer_ = 0;
    float waveTimer_ = 0;
    engine::Vec3 mapRight_{};
};
