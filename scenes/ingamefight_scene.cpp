// "ingamefight": the fight at the end of the map journey. The same fight as survival (the
// player at the left, enemies from the right, levels and talents), driven by IngameMain, whose
// gesture input InGameFight switches on in the first frame, with the chosen level's goal: the
// HUD shows it, and reaching it opens the victory panel and keeps the result in the player
// record. What the player bought in the journey's shop goes into this fight (JourneyBoons).
// After a fall the game-over panel's Restart starts a survival run, as it does from the
// survival fight; "Retry level" beside it fights this level again.
#include "characters/player.h"
#include "engine/core/scene_api.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/sound_cues.h"
#include "modes/journey/in_game_fight.h"
#include "modes/journey/journey_boons.h"
#include "modes/journey/ingame_main.h"
#include "modes/journey/level_choice.h"
#include "modes/journey/level_goal.h"
#include "modes/journey/map_database.h"
#include "modes/main.h"
#include "modes/survival_motor.h"
#include "scenes/hud_kit.h"
#include "scenes/journey_fight_hud.h"
#include "scenes/survival_autoplay.h"
#include "scenes/survival_characters.h"
#include "scenes/survival_gifts.h"
#include "scenes/survival_hud.h"
#include "scenes/survival_report.h"
#include "scenes/survival_stage.h"
#include "services/leaderboard/post.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/purchases_handler.h"
#include "ui/ui_messages.h"

using namespace engine;

namespace {

// Whether the level the fight is about to play ends with a boss (its goal plate has a line for it).
bool LevelToFightHasBoss() {
    const auto* catalogue = Arcwyn::Maps::Database::MapDatabase::Instance();
    if (!catalogue) return false;
    const int level = Arcwyn::Maps::PlayableLevel(Arcwyn::Maps::PeekChosenLevel(), static_cast<int>(catalogue->maps.size()));
    const Arcwyn::Maps::Map* map = catalogue->MapOfLevel(level);
    return map && map->boss.value_or(false);
}

// The game-over panel's Restart starts a survival run here too, as everywhere; beside it a
// control fights this journey level again. The three stand in one row.
void BuildRetryLevel(World& w, Window& panel, const Ref<LevelGoal>& level) {
    constexpr float kWidth = 300, kPitch = 320;
    Transform& p = panel.transform();
    auto place = [&](const char* name, float x, const char* label) {
        Transform* control = p.Find(name);
        if (!control) return;
        auto* rect = control->gameObject().GetComponent<RectTransform>();
        rect->anchoredPosition.x = x;
        rect->sizeDelta.x = kWidth;
        if (label)
            if (Text* text = control->gameObject().GetComponentInChildren<Text>(true)) text->text = label;  // the panel is closed
    };
    place("Restart", -kPitch, "Survival run");
    place("Menu", kPitch, nullptr);
    const Transform* restart = p.Find("Restart");
    const float y = restart ? restart->gameObject().GetComponent<RectTransform>()->anchoredPosition.y : 0;
    hud_kit::Button(w, p, "RetryLevel", "Retry level", "button_green", {{0.5f, 1}, {0, y}, {kWidth, hud_kit::kTouch}, {0.5f, 1}},
                    [level] {
                        if (LevelGoal* g = level.get()) g->PlayAgain();
                    }, 34);
}

void BuildInGameFight(World& w) {
    Arcwyn::Sound::FightMusic();
    survival::BuildCamera(w);
    survival::BuildScenery(w);
    w.CreateObject("UI")->AddComponent<Arcwyn::UI::UIMessages>();

    GameObject* driverObject = w.CreateObject("IngameMain");
    auto* driver = driverObject->AddComponent<IngameMain>();
    driverObject->AddComponent<InGameFight>();
    driverObject->AddComponent<Post>();  // the leaderboard client PostScore reaches
    const Ref<FightDriver> fightDriver = driver;
    survival::Hud hud = survival::BuildHud(w, fightDriver);
    survival::BuildGifts(w, hud);
    // Under the fight's panels, which are drawn over it.
    const journey_fight::GoalPlate goalPlate =
        journey_fight::BuildGoalPlate(w, hud.canvas->transform(), *hud.handed, LevelToFightHasBoss());

    survival::BuildWaveDriver(w, hud);

    // The level's goal, with the player record it keeps a win in, and the shop's help for the
    // player from what was bought.
    GameObject* goalObject = w.CreateObject("Journey Goal");
    goalObject->AddComponent<CharacterDataHandler>();
    goalObject->AddComponent<PurchasesHandler>();
    goalObject->AddComponent<JourneyBoons>();
    auto* goal = goalObject->AddComponent<LevelGoal>();
    const Ref<LevelGoal> level = goal;
    journey_fight::ShowGoalOn(goalPlate, *goal);

    // This driver records no game-over panel of its own; it shows the one set here when the
    // player dies.
    const survival::GameOverPanel gameOver = survival::BuildGameOverPanel(w, hud.canvas->transform(), fightDriver);
    Main::widget = gameOver.window;
    BuildRetryLevel(w, *gameOver.window, level);
    journey_fight::BuildVictoryPanel(w, hud.canvas->transform(), *goal);

    driver->gestureOnScreenPrefab = survival::BuildTrailTemplate(w);
    driver->wannaInstantiate = true;
    driver->playerObject = survival::BuildPlayerTemplate(w, hud.damageNumber);

    GameObject* referee = w.CreateObject("Run Report");
    referee->AddComponent<survival::RunFacts>();
    if (autoplay::Requested()) referee->AddComponent<autoplay::Bot>()->restartControl = "RetryLevel";  // stays on the journey
}

}  // namespace

ARCWYN_SCENE("ingamefight", BuildInGameFight);
