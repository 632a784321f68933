/*
 * Runs a journey fight from the chosen level to the victory panel. OnCreate takes the level and
 * its map, OnStart counts defeats and sets up the survival driver, and OnUpdate advances the clock
 * until the goal is reached, then calls the boss or wins. Win ends the fight, writes the record
 * and hands the result to ShowVictory. The phase lives in two flags, bossCame_ and won_, which are
 * set once and not cleared, so a replay or the next level is a fresh scene load. A null map_ means
 * a fight without a goal.
 */
#include "modes/journey/level_goal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_api.h"
#include "engine/core/state_digest.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/sound_cues.h"
#include "modes/journey/ingame_main.h"
#include "modes/journey/level_choice.h"
#include "modes/journey/map_database.h"
#include "modes/survival_motor.h"
#include "services/player_data/character_data_handler.h"

using Arcwyn::Characters::Player;
using Arcwyn::Characters::Enemy::Enemy;
using Arcwyn::Maps::Map;
using Arcwyn::Maps::MapType;

namespace {

constexpr const char* kJourneyScene = "journey";
const engine::Color kStarLit = engine::Color::Rgb(255, 214, 110);
const engine::Color kStarDark = engine::Color::Rgb(90, 80, 110);

// The survival caption gives no number because the progress text carries the clock; a count map of
// 7 at level 2 reads "Level 2: defeat 7".
std::string Caption(int level, const Map& map) {
    const std::string goal = map.mapType == MapType::Survival ? "survive" : "defeat " + std::to_string(map.zombiAmount);
    return "Level " + std::to_string(level) + ": " + goal;
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& text) {
    if (engine::Text* t = ref.get()) t->text = text;
}

}  // namespace

std::string LevelGoal::ProgressText(const Map& map, float secondsFought, int defeated) {
    if (map.mapType == MapType::ZombiAmount) return std::to_string(defeated) + " / " + std::to_string(map.zombiAmount);
    const int left = std::max(0, static_cast<int>(std::ceil(map.survivalTime - secondsFought)));
    const std::string seconds = std::to_string(left % 60);
    return std::to_string(left / 60) + ":" + (seconds.size() < 2 ? "0" : "") + seconds + " left";
}

void LevelGoal::VisitRefs(engine::RefVisitor& v) {
    v(goalCaption);
    v(goalText);
    v(goalBoss);
    v(victoryPanel);
    v(victoryLevel);
    for (auto& star : victoryStars) v(star);
    v(victoryScore);
    v(victoryGold);
    v(nextLevelButton);
}

int LevelGoal::MapCount() const {
    const auto* catalogue = Arcwyn::Maps::Database::MapDatabase::Instance();
    return catalogue ? static_cast<int>(catalogue->maps.size()) : 0;
}

void LevelGoal::OnCreate() {
    // Taking clears the choice, so a later fight loaded without a new choice plays level 1 instead
    // of repeating this one.
    const int chosen = Arcwyn::Maps::TakeChosenLevel();
    const int maps = MapCount();
    level_ = Arcwyn::Maps::PlayableLevel(chosen, maps);
    if (level_ != chosen)
        engine::Log("journey fight: there is no level " + std::to_string(chosen) + " among " + std::to_string(maps) +
                    " maps; playing level 1");
    if (maps == 0) {
        // map_ stays null from here on, which makes RiseFight, ShowProgress and OnUpdate do
        // nothing.
        engine::Log("journey fight: the map catalogue is missing; the fight has no goal");
        return;
    }
    // PlayableLevel has brought level_ into 1 to maps, so this lookup finds an entry.
    map_ = Arcwyn::Maps::Database::MapDatabase::Instance()->MapOfLevel(level_);
}

void LevelGoal::OnStart() {
    // The handler holds a Ref and looks it up at each defeat instead of capturing a bare this
    // pointer.
    const engine::Ref<LevelGoal> self(this);
    defeatToken_ = Enemy::OnAnyDefeated().Subscribe([self](Enemy&) {
        LevelGoal* goal = self.get();
        const Player* player = Player::Instance.get();
        // Defeats count only while the player stands and the fight is not won, so enemies that
        // fall after either moment leave the total alone.
        if (goal && !goal->won_ && player && !player->IsDead()) ++goal->defeated_;
    });
    if (map_) SetText(goalCaption, Caption(level_, *map_));
    if (HasBoss()) SetText(goalBoss, "then the boss");
    RiseFight();
    ShowProgress();
    engine::RunReport::Set("journey_level", level_);
    // Written as false up front and turned true only in Win, so a fight that is lost or left
    // reports no win.
    engine::RunReport::Set("journey_won", false);
}

void LevelGoal::OnDestroy() { Enemy::OnAnyDefeated().Unsubscribe(defeatToken_); }

// The order matters: a win or a dead player ends the update before the clock moves, so a fallen
// player cannot win by time. Once the boss has come the method returns before ShowProgress, which
// would otherwise overwrite "Boss!" with the count or clock.
void LevelGoal::OnUpdate() {
    if (won_ || !map_) return;
    Player* player = Player::Instance.get();
    if (!player || player->IsDead()) return;
    const SurvivalMotor* motor = SurvivalMotor::Instance.get();
    // Only survival maps use the clock. A missing motor does not hold it, so time still runs
    // without one.
    if (map_->mapType == MapType::Survival && !(motor && motor->AIPause())) seconds_ += engine::Time::deltaTime();
    if (bossCame_) {
        const Enemy* boss = boss_.get();
        // A null boss counts as fallen. That covers a boss object already gone, and also a
        // CallBoss that got no boss, where the win follows on the next update and the fight does
        // not hang.
        if (!boss || boss->IsDead()) Win(*player);
        return;
    }
    ShowProgress();
    if (!Reached()) return;
    if (HasBoss()) CallBoss();
    else Win(*player);
}

Enemy* LevelGoal::boss() const { return boss_.get(); }

// Each field the map leaves out keeps the motor's own setting. The boss test asks whether the
// field is present, not whether it is true: a map with boss false also loses the boss of every
// fifth level.
void LevelGoal::RiseFight() {
    SurvivalMotor* motor = SurvivalMotor::Instance.get();
    if (!map_ || !motor) return;
    if (map_->enemyLevel) motor->StartAtLevel(*map_->enemyLevel);
    if (!map_->enemyKinds.empty()) motor->KeepEnemyKinds(map_->enemyKinds);
    // A map that speaks of bosses has only its own.
    if (map_->boss.has_value()) motor->bossEveryFifthLevel = false;
}

void LevelGoal::CallBoss() {
    // Set even when no boss can be spawned, since it is what moves OnUpdate out of the goal phase
    // and keeps this from running twice.
    bossCame_ = true;
    SurvivalMotor* motor = SurvivalMotor::Instance.get();
    Enemy* boss = nullptr;
    if (motor) {
        motor->HoldWaves();
        boss = motor->SpawnBoss();
    }
    boss_ = boss;
    SetText(goalText, "Boss!");
    // Replaces "then the boss" with the boss's name, or clears it when none came.
    SetText(goalBoss, boss ? boss->KindName() : std::string());
    engine::Log("journey fight: level " + std::to_string(level_) + "'s goal is reached; " +
                (boss ? "the boss comes" : "there is no boss to come"));
}

// Needs a non-null map_, which OnUpdate has checked. The comparison is "at least" because several
// enemies can fall, or the clock can pass the mark, between two updates.
bool LevelGoal::Reached() const {
    if (map_->mapType == MapType::ZombiAmount) return defeated_ >= map_->zombiAmount;
    return seconds_ >= map_->survivalTime;
}

void LevelGoal::ShowProgress() {
    if (map_) SetText(goalText, ProgressText(*map_, seconds_, defeated_));
}

void LevelGoal::Win(Player& player) {
    // Set before the enemies are dismissed, so that no defeat raised by the steps below can count
    // and OnUpdate cannot win a second time.
    won_ = true;
    if (SurvivalMotor* motor = SurvivalMotor::Instance.get()) motor->Stop();
    for (Enemy* enemy : engine::FindObjectsOfType<Enemy>())
        if (!enemy->IsDead()) enemy->Dismiss();
    player.SetDisabled(true);
    if (IngameMain* driver = engine::FindObjectOfType<IngameMain>()) driver->SetDisabled(true);

    const int stars = Arcwyn::Maps::StarsFor(player.hitsTaken > 0, player.hp, player.maxHp);
    score_ = player.score;
    bool saved = false;
    CharacterDataHandler* handler = gameObject().GetComponent<CharacterDataHandler>();
    if (const std::shared_ptr<PlayerData> record = handler ? handler->PData() : nullptr) {
        // RecordWin changes the record in memory and the save is a separate step, so a failed save
        // still shows stars and gold, with a note on the panel.
        result_ = Arcwyn::Maps::RecordWin(*record, level_, stars, player.score, MapCount());
        saved = handler->SavePlayerData();
    } else {
        engine::Log("journey fight: no player record to keep the win in");
        // Without a record the stars earned are still shown, but none count as new and no gold is
        // given.
        result_ = {stars, 0, 0};
    }
    engine::Log("journey fight: level " + std::to_string(level_) + " won with " + std::to_string(result_.stars) +
                " stars (" + std::to_string(result_.newStars) + " new) and " + std::to_string(result_.gold) + " gold" +
                (saved ? "; the record is saved" : "; the record is NOT saved"));
    engine::RunReport::Set("journey_won", true);
    engine::RunReport::Set("journey_stars", result_.stars);
    Arcwyn::Sound::Victory();
    ShowVictory(saved);
}

void LevelGoal::ShowVictory(bool saved) {
    SetText(victoryLevel, "Level " + std::to_string(level_) + (map_ && !map_->name.empty() ? ": " + map_->name : ""));
    // Stars light from the first on: a result of 2 lights indexes 0 and 1 and darkens the rest.
    for (int i = 0; i < Arcwyn::Maps::kMaxStars; ++i)
        if (engine::Text* star = victoryStars[static_cast<size_t>(i)].get()) star->color = i < result_.stars ? kStarLit : kStarDark;
    SetText(victoryScore, "Score: " + std::to_string(score_));
    std::string gold = "Gold: +" + std::to_string(result_.gold);
    // One new star and 30 gold read "Gold: +30 (1 new star)"; a replay that earns no new star
    // shows the gold alone.
    if (result_.newStars > 0)
        gold += " (" + std::to_string(result_.newStars) + (result_.newStars == 1 ? " new star)" : " new stars)");
    if (!saved) gold += "\nThis win could not be saved.";
    SetText(victoryGold, gold);
    if (engine::GameObject* next = nextLevelButton.get()) next->SetActive(level_ < MapCount());
    if (engine::Window* panel = victoryPanel.get()) panel->Show();
}

void LevelGoal::NextLevel() {
    // Makes the same last-level test that hides the button, and also refuses before a win, so a
    // stray call cannot skip a level.
    if (won_ && level_ < MapCount()) Arcwyn::Maps::PlayLevel(level_ + 1);
}

// OnCreate used up the choice, so the level has to be chosen again; a plain scene load would fall
// back to level 1.
void LevelGoal::PlayAgain() { Arcwyn::Maps::PlayLevel(level_); }

void LevelGoal::BackToJourney() { engine::LoadScene(kJourneyScene); }

void LevelGoal::DigestState(engine::StateDigest& digest) const {
    digest.Value(level_);
    digest.Value(seconds_);
    digest.Value(defeated_);
    digest.Value(won_);
    digest.Value(score_);
}
