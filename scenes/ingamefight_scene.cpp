// "ingamefight": the fight at the end of the map journey. The same fight as survival (the
// player at the left, enemies from the right, levels and talents), driven by IngameMain, whose
// gesture input InGameFight switches on in the first frame.
#include "characters/player.h"
#include "engine/core/scene_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "gesture/ingame_main.h"
#include "gesture/main.h"
#include "modes/journey/in_game_fight.h"
#include "modes/survival_motor.h"
#include "scenes/survival_characters.h"
#include "scenes/survival_hud.h"
#include "scenes/survival_report.h"
#include "scenes/survival_sprites.h"
#include "services/leaderboard/post.h"
#include "ui/ui_messages.h"

using namespace engine;

namespace {

void BuildCameraAndScenery(World& w) {
    GameObject* camera = w.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().SetPosition({0, 0, -10});
    camera->AddComponent<Camera>()->backgroundColor = Color::Rgb(28, 42, 90);

    GameObject* sky = w.CreateObject("Background");
    sky->transform().SetPosition({0, 0.6f, 20});
    sky->transform().SetLocalScale({1.32f, 1.32f, 1});
    auto* sprite = sky->AddComponent<SpriteRenderer>();
    sprite->sprite = survival::LoadSprite("scenery/background");
    sprite->sortingOrder = -20;
    // Dusk over the journey's battlefield.
    sprite->color = Color::Rgb(255, 205, 185);
    survival::BuildGround(w);
}

GameObject* BuildTrailTemplate(World& w) {
    GameObject* trail = w.CreateTemplate("Gesture Trail");
    trail->tag = "Gesture";
    auto* t = trail->AddComponent<TrailRenderer>();
    t->time = 120.0f;
    t->startWidth = 0.16f;
    t->endWidth = 0.1f;
    t->startColor = Color::Rgb(255, 250, 200);
    t->endColor = Color::Rgb(150, 110, 255, 210);
    t->minVertexDistance = 0.03f;
    t->sortingOrder = 40;
    return trail;
}

void BuildInGameFight(World& w) {
    BuildCameraAndScenery(w);
    w.CreateObject("UI")->AddComponent<Arcwyn::UI::UIMessages>();

    GameObject* driverObject = w.CreateObject("IngameMain");
    auto* driver = driverObject->AddComponent<IngameMain>();
    driverObject->AddComponent<InGameFight>();
    driverObject->AddComponent<Post>();  // the leaderboard client PostScore reaches
    const Ref<FightDriver> fightDriver = driver;
    const survival::Hud hud = survival::BuildHud(w, fightDriver);

    GameObject* motorObject = w.CreateObject("SurvivalMotor");
    auto* motor = motorObject->AddComponent<SurvivalMotor>();
    motor->levelInfo = hud.levelInfo;
    const survival::EnemyTemplates foes = survival::BuildEnemyTemplates(w);
    for (GameObject* kind : foes.kinds) motor->enemies.push_back(kind);
    motor->boss = foes.boss;
    motor->upgradeUI = survival::BuildTalentPanel(w, hud.canvas->transform(), motor);

    // This driver keeps no game-over panel of its own; the player shows this scene's.
    const survival::GameOverPanel gameOver = survival::BuildGameOverPanel(w, hud.canvas->transform(), fightDriver);
    Main::widget = gameOver.window;
    Arcwyn::Characters::Player::ShowGameOverPanel = [] {
        if (Window* panel = Main::widget.get()) panel->Show();
    };

    driver->gestureOnScreenPrefab = BuildTrailTemplate(w);
    driver->wannaInstantiate = true;
    driver->playerObject = survival::BuildPlayerTemplate(w, hud.damageNumber);

    w.CreateObject("Run Report")->AddComponent<survival::RunFacts>();
}

}  // namespace

ARCWYN_SCENE("ingamefight", BuildInGameFight);
