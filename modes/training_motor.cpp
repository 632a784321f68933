/*
 * Runs the tutorial as a loop of enemy, cast and feedback. FirstMob starts watching the player's
 * casts and sends the first enemy, whose OnStarted event fills the helper panel with the spells
 * for its weakness. Each cast closes the helper, shows a verdict and schedules TryAgain, which
 * either brings the helper back or sends the next enemy. The loop therefore moves on through
 * casts: a dead enemy is replaced by the TryAgain that follows one.
 */
#include "modes/training_motor.h"

#include <algorithm>

#include "characters/enemy/enemy.h"
#include "characters/enemy/enemy_spawn.h"
#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_api.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "spells/base_spells.h"
#include "spells/damage_types.h"
#include "spells/database/spell_database.h"
#include "spells/spell_icon.h"

using Arcwyn::Characters::Player;
using Arcwyn::Characters::Enemy::Enemy;
using Arcwyn::Spells::BaseSpells;

namespace {

// The name an instantiated copy of the sample entry carries. It depends on the template being
// named "Image"; if that is renamed, GenerateHelperUI no longer finds the old entries and they
// pile up.
constexpr const char* kEntryCopyName = "Image(Clone)";
constexpr const char* kRightAnswer = "Awesome";
constexpr const char* kWrongAnswer = "Try Again";

// Shows a tutorial panel without letting it swallow touches, so drawing over it still works.
void ShowPassThrough(engine::Window* panel) {
    if (!panel) return;
    panel->Show();
    if (auto* group = panel->gameObject().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = false;
}

}  // namespace

// Invoke finds its method by these strings, so they must match the names used in OnStart and
// Instance_OnCast.
TrainingMotor::TrainingMotor() {
    BindMethod("FirstMob", &TrainingMotor::FirstMob);
    BindMethod("TryAgain", &TrainingMotor::TryAgain);
}

void TrainingMotor::OnStart() {
    if (const engine::Camera* camera = engine::Camera::main())
        mapRight = camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0, 0});
    Invoke("FirstMob", kFirstMobSeconds);
}

// Subscribes to casts here rather than in SpawnEnemy because this runs once; a subscription for
// each enemy would answer one cast several times.
void TrainingMotor::FirstMob() {
    engine::Prefs::SetInt(kPlayedKey, 1);
    if (Player* player = Player::Instance.get()) {
        const engine::Ref<TrainingMotor> self(this);
        player->OnCast.Subscribe([self](BaseSpells* spell) {
            if (TrainingMotor* motor = self.get()) motor->Instance_OnCast(spell);
        });
    } else {
        engine::Log("tutorial: no player character to watch");
    }
    SpawnEnemy();
}

void TrainingMotor::SpawnEnemy() {
    Enemy* enemy = Arcwyn::Characters::Enemy::SpawnRandomEnemy(enemies, SpawnPoint(), "tutorial");
    if (!enemy) return;
    // TryAgain judges by this handle whether the enemy is dead, so it has to follow each new
    // spawn.
    e = enemy;
    const engine::Ref<TrainingMotor> self(this);
    // The helper panel is built from this event, not directly, because the enemy's weakness is
    // read once it has started.
    enemy->OnStarted.Subscribe([self](Enemy& started) {
        if (TrainingMotor* motor = self.get()) motor->E_OnStarted(started);
    });
    // Set before the enemy's own set-up, which raises OnStarted.
    enemy->SetIsTraining(true);
    enemy->Boss = false;
    enemy->SetHp(kEnemyHp);
    enemy->SetLevel(1);
}

void TrainingMotor::SpawnBoss() {
    const engine::GameObject* original = boss.get();
    if (!original) {
        engine::Log("tutorial: no boss template to spawn");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*original, SpawnPoint(), engine::Quat::Identity());
    Enemy* enemy = copy->GetComponent<Enemy>();
    if (!enemy) return;
    enemy->SetHp(kBossHp);
    enemy->Boss = true;
    enemy->SetIsTraining(true);
    enemy->SetLevel(1);
}

void TrainingMotor::E_OnStarted(Enemy& enemy) { GenerateHelperUI(enemy); }

void TrainingMotor::GenerateHelperUI(Enemy& enemy) {
    ShowPassThrough(tutorialWidget.get());
    engine::Log("damagetype: " + Arcwyn::Spells::DamageTypeName(enemy.GetWeakness()));
    const auto* spells = Arcwyn::Spells::database::SpellDatabase::Instance();
    // Filled before the template check below, so casts are still judged correctly when the panel's
    // entries cannot be built. Without a spell database the list is empty and every cast is wrong.
    shouldCastList = spells ? spells->FindSpellsByDamageType(enemy.GetWeakness()) : std::vector<BaseSpells*>{};

    engine::GameObject* entryTemplate = sample.get();
    engine::GameObject* parent = container.get();
    if (!entryTemplate || !parent) {
        engine::Log("tutorial: no helper entry template or container");
        return;
    }
    // Active only while it is being copied, so that the entries appear; it is hidden again after
    // the loop. The check above returns before this point, so a missing container does not leave
    // the template showing.
    entryTemplate->SetActive(true);
    // Clears the entries of the previous enemy. The template lacks the "(Clone)" ending, so it
    // survives even if it sits in the same container.
    for (engine::Transform* child : parent->transform().children())
        if (child->gameObject().name == kEntryCopyName) engine::Destroy(&child->gameObject());
    for (const BaseSpells* spell : shouldCastList) {
        engine::GameObject* entry = engine::Instantiate(*entryTemplate, &parent->transform());
        if (auto* image = entry->GetComponent<engine::Image>()) image->sprite = Arcwyn::Spells::IconSprite(spell);
        if (auto* text = entry->GetComponentInChildren<engine::Text>(true)) text->text = spell->GestureName();
    }
    entryTemplate->SetActive(false);
}

// Compares gesture names, not pointers: a different spell drawn with the same gesture as a listed
// one counts as right.
bool TrainingMotor::IsListed(const BaseSpells* spell) const {
    if (!spell) return false;  // a cast the catalogue could not name is never right
    return std::any_of(shouldCastList.begin(), shouldCastList.end(),
                       [spell](const BaseSpells* listed) { return listed->GestureName() == spell->GestureName(); });
}

void TrainingMotor::Instance_OnCast(BaseSpells* spell) {
    if (spell) engine::Log(spell->GestureName());
    if (engine::Window* helper = tutorialWidget.get()) helper->Close();
    const bool right = IsListed(spell);
    engine::Window* feedback = tutorialWidget2.get();
    if (feedback) {
        if (auto* text = feedback->gameObject().GetComponentInChildren<engine::Text>(true)) {
            text->color = right ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1};
            text->text = right ? kRightAnswer : kWrongAnswer;
        }
    }
    // Scheduled even without a feedback panel, because TryAgain also sends the next enemy; tied to
    // the panel, the tutorial would stop after the first cast.
    Invoke("TryAgain", kFeedbackSeconds);
    ShowPassThrough(feedback);
}

bool TrainingMotor::EnemyIsDead() const {
    const Enemy* enemy = e.get();
    return !enemy || enemy->IsDead();
}

// A living enemy gets the same helper back with its entries unchanged. For a dead one the helper
// waits until the new enemy's OnStarted rebuilds the list, so the old weakness is not shown again.
void TrainingMotor::TryAgain() {
    if (engine::Window* feedback = tutorialWidget2.get()) feedback->Close();
    if (EnemyIsDead())
        SpawnEnemy();
    else
        ShowPassThrough(tutorialWidget.get());
}
