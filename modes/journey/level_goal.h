#pragma once
// The journey fight's goal. The chosen level's map says how the fight is won: a Survival map by
// standing for its survivalTime seconds of fight time (the clock holds while the talent panel
// is open or the fight is paused), a ZombiAmount map by defeating zombiAmount enemies; a map
// with a boss is won when the boss that comes once the goal is reached falls. The map also sets
// the fight's rise: the survival level it starts at and the enemy kinds that come. The HUD
// shows the goal as it goes ("0:42 left", "3 / 7", "then the boss", "Boss!"). Winning stops the waves, dismisses the
// enemies left, keeps the result in the player record of the CharacterDataHandler on the same
// object (saved at once) and opens the victory panel with the stars and the gold. A fall, or
// leaving the fight, records nothing.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "modes/journey/journey_progress.h"
#include "modes/journey/map.h"

namespace engine {
class Text;
class Window;
}  // namespace engine
namespace Arcwyn::Characters {
class Player;
}
namespace Arcwyn::Characters::Enemy {
class Enemy;
}

class LevelGoal : public engine::ComponentT<LevelGoal> {
public:
    // Set by the scene.
    engine::Ref<engine::Text> goalCaption;  // "Level 2: defeat 7"
    engine::Ref<engine::Text> goalText;     // "3 / 7", "0:42 left"
    engine::Ref<engine::Text> goalBoss;     // "then the boss", then the boss's name; empty without one
    engine::Ref<engine::Window> victoryPanel;
    engine::Ref<engine::Text> victoryLevel;
    std::array<engine::Ref<engine::Text>, Arcwyn::Maps::kMaxStars> victoryStars;  // lit when earned
    engine::Ref<engine::Text> victoryScore;
    engine::Ref<engine::Text> victoryGold;
    engine::Ref<engine::GameObject> nextLevelButton;  // hidden after the last level

    int level() const { return level_; }
    const Arcwyn::Maps::Map* map() const { return map_; }
    bool won() const { return won_; }
    float secondsFought() const { return seconds_; }
    int defeated() const { return defeated_; }
    const Arcwyn::Maps::WinResult& result() const { return result_; }
    // The map's boss, once it has come (empty before, and on maps without one).
    Arcwyn::Characters::Enemy::Enemy* boss() const;
    bool bossCame() const { return bossCame_; }

    // "0:42 left" for a Survival map, "3 / 7" for a ZombiAmount map.
    static std::string ProgressText(const Arcwyn::Maps::Map& map, float secondsFought, int defeated);

    // Bound to the end panels' buttons.
    void NextLevel();
    void PlayAgain();
    void BackToJourney();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void VisitRefs(engine::RefVisitor& v) override;
    void DigestState(engine::StateDigest& digest) const override;

private:
    bool Reached() const;
    bool HasBoss() const { return map_ && map_->boss.value_or(false); }
    // Sets the survival driver to the map's level, kinds and bosses.
    void RiseFight();
    void CallBoss();
    void Win(Arcwyn::Characters::Player& player);
    void ShowProgress();
    void ShowVictory(bool saved);
    int MapCount() const;

    int level_ = 1;
    const Arcwyn::Maps::Map* map_ = nullptr;
    float seconds_ = 0;
    int defeated_ = 0;
    bool won_ = false;
    bool bossCame_ = false;
    engine::Ref<Arcwyn::Characters::Enemy::Enemy> boss_;
    int32_t score_ = 0;  // the player's score at the win
    Arcwyn::Maps::WinResult result_;
    int defeatToken_ = 0;  // the subscription to Enemy::OnAnyDefeated
};
