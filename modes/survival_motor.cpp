/*
 * Runs the survival fight from two countdowns in OnUpdate, one for levels and one for waves. A
 * level-up grants a talent point, has TalentManager draw offers, opens the panel and sets the
 * enemies' pause, which also halts both countdowns; the panel's close event lifts the pause again.
 * Waves spawn at the right edge of the screen with health computed from level_. OnStart resets the
 * level, wave and timers, so StartAtLevel has to come after it.
 */
#include "modes/survival_motor.h"

#include <algorithm>
#include <string>

#include "characters/enemy/enemy.h"
#include "characters/enemy/enemy_spawn.h"
#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/sound_cues.h"
#include "modes/talent_manager.h"

using Arcwyn::Characters::Player;
using Arcwyn::Characters::Enemy::Enemy;

namespace {
constexpr float kFirstWaveSeconds = 1.0f;
constexpr float kWaveShrinkFloor = 3.0f;      // the interval shrinks only while above this
constexpr float kWaveShrinkStep = 0.2f;
constexpr float kLevelGrowthSeconds = 2.5f;
constexpr float kExtraWaitAfterBoss = 4.0f;
constexpr float kQuickFollowUpSeconds = 1.5f;
constexpr int kBossEveryLevels = 5;

int EnemyHp(int level) { return 15 + 4 * level; }
int BossHp(int level) { return 20 + 10 * level; }

}  // namespace

void SurvivalMotor::DigestState(engine::StateDigest& digest) const {
    digest.Value(AIPause());
    digest.Value(level_);
    digest.Value(wave_);
    digest.Value(stopped_);
    digest.Value(levelTimer_);
    digest.Value(waveTimer_);
    digest.Value(timeBetweenNextLevel);
    digest.Value(timeBetweenNextWave);
    digest.Value(Chance);
}

engine::Ref<SurvivalMotor> SurvivalMotor::Instance;
std::string SurvivalMotor::matchID;
namespace {
const engine::ProcessReset kResetSurvivalMotor{"SurvivalMotor::Instance", [] {
    SurvivalMotor::Instance = nullptr;
    SurvivalMotor::matchID.clear();
}};
}  // namespace

void SurvivalMotor::OnCreate() {
    EnemyPause::OnCreate();
    Instance = this;
}

void SurvivalMotor::VisitRefs(engine::RefVisitor& v) {
    v(levelInfo);
    v(upgradeUI);
}

void SurvivalMotor::OnStart() {
    wave_ = 0;
    level_ = 1;
    levelTimer_ = timeBetweenNextLevel;
    waveTimer_ = kFirstWaveSeconds;
    // Without a main camera mapRight_ stays at zero, and SpawnPoint then gives (0, 1, 0).
    if (engine::Camera* camera = engine::Camera::main())
        mapRight_ = camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0, 0});
    UpdateText();
    matchID = "mid" + (runId.empty() ? engine::NewGuidHex() : runId);
    if (engine::Window* panel = upgradeUI.get()) {
        // The listener holds a Ref rather than this, so a panel that outlives the motor finds an
        // empty handle and does nothing.
        const engine::Ref<SurvivalMotor> self(this);
        panel->onCloseFinished.AddListener([self] {
            if (SurvivalMotor* motor = self.get()) motor->OnUpgradeUIClosed();
        });
    }
    engine::Log("mid" + matchID);
}

void SurvivalMotor::UpdateText() {
    if (engine::Text* text = levelInfo.get())
        text->text = "level: " + std::to_string(level_) + "\nwave: " + std::to_string(wave_);
}

void SurvivalMotor::OnUpdate() {
    const Player* player = Player::Instance.get();
    if (player && player->IsDead()) {
        // The run is over: an open talent offer goes, and the game-over panel stands alone.
        if (engine::Window* panel = upgradeUI.get(); panel && panel->isOpen()) panel->Close();
        return;
    }
    if (AIPause() || stopped_ || wavesHeld_ || !player) return;

    const float dt = engine::Time::deltaTime();
    // The level countdown goes first, so a wave due in the same frame is already judged, and its
    // enemy built, by the new level.
    levelTimer_ -= dt;
    if (levelTimer_ <= 0) LevelUp();

    waveTimer_ -= dt;
    if (waveTimer_ <= 0) {
        // Set before SpawnEnemy, which may replace it with the shorter follow-up wait; set
        // afterwards, it would wipe that out.
        waveTimer_ = timeBetweenNextWave;
        if (!bossEveryFifthLevel || level_ % kBossEveryLevels != 0) {
            SpawnEnemy();
        } else {
            SpawnBoss();
            // Moves off the boss level, or every wave until the next level-up would be a boss too.
            // The boss met at level 5 is spawned first, with 20 + 10 * 5 = 70 health, and the next
            // wave is an ordinary one at level 6. This step gives no talent point and leaves the
            // schedule alone.
            level_ += 1;
            waveTimer_ = timeBetweenNextWave + kExtraWaitAfterBoss;
        }
        wave_ += 1;
        UpdateText();
    }
}

void SurvivalMotor::LevelUp() {
    Arcwyn::Sound::LevelUp();
    // Raised before the offers are drawn, because RerollUpgradeables reads Level() to choose the
    // pool: reaching level 2 must draw from the unique upgrades.
    level_ += 1;
    wave_ = 1;
    // Taken before AdvanceSchedule lengthens it: with the default 30 seconds, level 2 also lasts
    // 30 and level 3 lasts 32.5.
    levelTimer_ = timeBetweenNextLevel;
    if (TalentManager* talents = TalentManager::Instance.get()) {
        talents->spendablePoints += 1;
        talents->RerollUpgradeables();
        talents->DisplaySlots();
    }
    if (engine::Window* panel = upgradeUI.get()) panel->Show();
    // Holds until OnUpgradeUIClosed, which runs when the panel has finished closing, not when
    // Close is called.
    SetAIPause(true);
    AdvanceSchedule();
    UpdateText();
}

void SurvivalMotor::AdvanceSchedule() {
    // The floor is tested before the step, so the interval can end slightly below it: from 3.5 it
    // goes to 3.3, 3.1 and 2.9, then stays.
    if (timeBetweenNextWave > kWaveShrinkFloor) timeBetweenNextWave -= kWaveShrinkStep;
    timeBetweenNextLevel += kLevelGrowthSeconds;
}

// Replays the schedule of each skipped level without sounds, points or the panel. From level 1 to
// 3 with the defaults, the level timer ends at 32.5 seconds, the wave interval at 3.1 and the next
// level length at 35. A level at or below the current one changes nothing.
void SurvivalMotor::StartAtLevel(int level) {
    // A level-up gives the new level the length the schedule had before it grew.
    for (int reached = level_; reached < level; ++reached) {
        levelTimer_ = timeBetweenNextLevel;
        AdvanceSchedule();
    }
    level_ = std::max(level_, level);
    UpdateText();
}

// The new list follows the order of names, and a name given twice puts its kind in twice. The old
// list is replaced only once something has matched, so a list of unknown names cannot leave the
// fight without enemies.
void SurvivalMotor::KeepEnemyKinds(const std::vector<std::string>& names) {
    std::vector<engine::Ref<engine::GameObject>> kept;
    for (const std::string& name : names) {
        bool found = false;
        for (const auto& kind : enemies)
            if (const engine::GameObject* t = kind.get(); t && t->name == name) {
                kept.push_back(kind);
                found = true;
            }
        if (!found) engine::Log("SurvivalMotor: there is no enemy kind \"" + name + "\"");
    }
    if (kept.empty()) {
        engine::Log("SurvivalMotor: none of the enemy kinds named is here; every kind comes");
        return;
    }
    enemies = std::move(kept);
}

void SurvivalMotor::SpawnEnemy() {
    Enemy* enemy = Arcwyn::Characters::Enemy::SpawnRandomEnemy(enemies, SpawnPoint(), "SurvivalMotor");
    if (!enemy) return;
    const int lvl = level_;
    // With Chance at 10, draws from 0 to 9 bring the next wave after 1.5 seconds instead of the
    // full interval.
    if (engine::Random::Range(0, 100) < Chance) {
        engine::Log("random Wavetimer reset");
        waveTimer_ = kQuickFollowUpSeconds;
    }
    enemy->Boss = false;
    enemy->SetHp(static_cast<float>(EnemyHp(lvl)));
    enemy->SetLevel(level_);
}

Enemy* SurvivalMotor::SpawnBoss() {
    const engine::GameObject* original = boss.get();
    if (!original) {
        engine::Log("SurvivalMotor: no boss template to spawn");
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(*original, SpawnPoint(), engine::Quat::Identity());
    Enemy* enemy = copy->GetComponent<Enemy>();
    if (!enemy) return nullptr;
    enemy->Boss = true;
    Arcwyn::Sound::BossArrived();
    enemy->SetHp(static_cast<float>(BossHp(level_)));
    enemy->SetLevel(level_);
    return enemy;
}

void SurvivalMotor::Stop() {
    // Set before closing, so OpenUpgradeUI refuses to bring the panel back from here on.
    stopped_ = true;
    CloseUpgradeUI();
}

void SurvivalMotor::OnUpgradeUIClosed() { SetAIPause(false); }

// Shows the offers already drawn, without a new draw, so closing and reopening the panel is no
// free reroll.
void SurvivalMotor::OpenUpgradeUI() {
    engine::Window* panel = upgradeUI.get();
    TalentManager* talents = TalentManager::Instance.get();
    const Player* player = Player::Instance.get();
    if (!panel || panel->isOpen() || !talents || talents->spendablePoints <= 0) return;
    if (stopped_ || !player || player->IsDead()) return;
    talents->DisplaySlots();
    panel->Show();
    SetAIPause(true);
}

void SurvivalMotor::CloseUpgradeUI() {
    if (engine::Window* panel = upgradeUI.get()) panel->Close();
}
