#pragma once
// The tutorial's driver: one practice enemy at a time walks in from the right; a helper panel
// lists the spells that exploit its weakness, and every cast is answered for four seconds with
// "Awesome" (a listed spell) or "Try Again". Then the helper comes back, or, once the enemy is
// dead, the next one is sent. Practice enemies give no score.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class Text;
class Window;
}  // namespace engine
namespace Arcwyn::Spells {
class BaseSpells;
}
namespace Arcwyn::Characters::Enemy {
class Enemy;
}

class TrainingMotor : public engine::ComponentT<TrainingMotor> {
public:
    static constexpr float kFirstMobSeconds = 3.0f;
    static constexpr float kFeedbackSeconds = 4.0f;
    static constexpr float kEnemyHp = 17.0f;
    static constexpr float kBossHp = 20.0f;
    static constexpr float kSpawnHeight = 2.0f;  // above the bottom edge of the screen
    // Preference set once the first practice enemy has come: the tutorial has been played, and
    // the main menu stops pointing to it.
    static constexpr const char* kPlayedKey = "tutorialPlayed";

    TrainingMotor();

    std::vector<engine::Ref<engine::GameObject>> enemies;
    engine::Ref<engine::GameObject> boss;
    engine::Ref<engine::Window> tutorialWidget;   // the helper panel
    engine::Ref<engine::Window> tutorialWidget2;  // the feedback panel
    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> sample;     // entry template, named "Image"
    engine::Ref<engine::GameObject> container;  // parent of the entries
    engine::Vec3 mapRight{};
    std::vector<Arcwyn::Spells::BaseSpells*> shouldCastList;
    // The current enemy. Its object is removed a second after it dies; the empty handle then
    // stands for a dead enemy.
    engine::Ref<Arcwyn::Characters::Enemy::Enemy> e;

    void OnStart() override;

    void FirstMob();
    void SpawnEnemy();
    void SpawnBoss();
    void TryAgain();
    void E_OnStarted(Arcwyn::Characters::Enemy::Enemy& enemy);
    void GenerateHelperUI(Arcwyn::Characters::Enemy::Enemy& enemy);
    void Instance_OnCast(Arcwyn::Spells::BaseSpells* spell);

    // Whether the current enemy is gone: dead, or its object already removed.
    bool EnemyIsDead() const;

private:
    bool IsListed(const Arcwyn::Spells::BaseSpells* spell) const;
    engine::Vec3 SpawnPoint() const { return {mapRight.x, mapRight.y + kSpawnHeight, 0}; }
};
