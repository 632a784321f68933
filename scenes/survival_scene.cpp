// "survival": the main fight. The player stands at the left and draws spells; enemies walk in
// from the right, a boss comes every fifth level, and each level-up opens the talent panel. The
// daily challenge is this fight seeded from its day (modes/daily_challenge.h).
#include "characters/player.h"
#include "engine/core/scene_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/sound_cues.h"
#include "modes/daily_challenge.h"
#include "modes/daily_run.h"
#include "modes/main.h"
#include "modes/survival_motor.h"
#include "scenes/hud_kit.h"
#include "scenes/survival_autoplay.h"
#include "scenes/survival_characters.h"
#include "scenes/survival_gifts.h"
#include "scenes/survival_hud.h"
#include "scenes/survival_report.h"
#include "scenes/survival_sprites.h"
#include "scenes/survival_stage.h"
#include "scenes/ui_kit.h"
#include "services/ads/ad_manager.h"
#include "services/leaderboard/post.h"
#include "ui/camera_shake.h"
#include "ui/cloud_behaviour.h"
#include "ui/ui_messages.h"

using namespace engine;

namespace {

constexpr int kSkySorting = -20;
constexpr int kCloudSorting = -15;
constexpr int kTrailSorting = 40;

}  // namespace

namespace survival {

void BuildCamera(World& w) {
    auto* c = Camera::CreateMain(w);
    c->orthographicSize = 5.0f;
    c->backgroundColor = Color::Rgb(28, 42, 90);
    c->gameObject().AddComponent<Arcwyn::UI::CameraShake>();
}

void BuildScenery(World& w) {
    GameObject* sky = w.CreateObject("Background");
    sky->transform().SetPosition({0, 0.6f, 20});
    sky->transform().SetLocalScale({1.32f, 1.32f, 1});
    auto* sprite = sky->AddComponent<SpriteRenderer>();
    sprite->sprite = survival::LoadSprite("scenery/background");
    sprite->sortingOrder = kSkySorting;

    const Vec3 clouds[] = {{-5.5f, 3.3f, 15}, {1.0f, 2.4f, 15}, {6.0f, 3.8f, 15}};
    for (int i = 0; i < 3; ++i) {
        GameObject* cloud = w.CreateObject("Cloud " + std::to_string(i));
        cloud->transform().SetPosition(clouds[i]);
        cloud->transform().SetLocalScale({0.8f, 0.8f, 1});
        auto* r = cloud->AddComponent<SpriteRenderer>();
        r->sprite = survival::LoadSprite("scenery/cloud_" + std::to_string(i));
        r->sortingOrder = kCloudSorting;
        r->color = {1, 1, 1, 0.92f};
        cloud->AddComponent<CloudBehaviour>();
    }
    survival::BuildGround(w);
}

// Each stroke gets a copy of this ribbon; it stays until the cast clears it. It is drawn thick
// (about 1.5 mm on a phone) in a bright core over a dark outline, so it reads on the pale sky and
// on the dark ground alike.
GameObject* BuildTrailTemplate(World& w) {
    GameObject* trail = w.CreateTemplate("Gesture Trail");
    trail->tag = "Gesture";
    auto* core = trail->AddComponent<TrailRenderer>();
    core->time = 120.0f;
    core->startWidth = core->endWidth = 0.24f;
    core->startColor = Color::Rgb(255, 252, 226);
    core->endColor = Color::Rgb(255, 226, 140);
    core->minVertexDistance = 0.03f;
    core->sortingOrder = kTrailSorting;
    GameObject* outline = World::AddTemplateChild(*trail, "Gesture Outline");
    auto* edge = outline->AddComponent<TrailRenderer>();
    edge->time = core->time;
    edge->startWidth = edge->endWidth = 0.38f;
    edge->startColor = edge->endColor = Color::Rgb(40, 16, 70, 235);
    edge->minVertexDistance = core->minVertexDistance;
    edge->sortingOrder = kTrailSorting - 1;
    return trail;
}

}  // namespace survival

namespace {

// A daily challenge's fight: its plate beside the level's, the component that keeps the best of
// the day, and Restart, which starts the day's challenge again.
void BuildDailyRun(World& w, const survival::Hud& hud, const survival::GameOverPanel& gameOver, SurvivalMotor& motor,
                   const Arcwyn::Daily::Chosen& daily) {
    motor.runId = daily.runId;
    w.CreateObject("Daily Run")->AddComponent<DailyRun>()->day = daily.day;
    Image* plate = hud_kit::Plate(w, hud.canvas->transform(), "Daily Plate", {{0.5f, 1}, {270, -14}, {260, 84}, {0.5f, 1}});
    ui_kit::Label(w, plate->transform(), "Daily Caption", "Daily challenge\n" + daily.day, 30, {{0.5f, 0.5f}, {0, 0}, {250, 80}},
                  TextAnchor::MiddleCenter, hud_kit::kGold);
    if (Transform* restart = gameOver.window->transform().Find("Restart"))
        if (Button* again = restart->gameObject().GetComponent<Button>()) {
            again->onClick.RemoveAllListeners();
            again->onClick.AddListener([] { Arcwyn::Daily::Play(); });
        }
}

void BuildSurvival(World& w) {
    // First of all: a daily challenge's fight draws everything from its day.
    const std::optional<Arcwyn::Daily::Chosen> daily = Arcwyn::Daily::TakeChosenAndSeed();
    Arcwyn::Sound::FightMusic();
    survival::BuildCamera(w);
    survival::BuildScenery(w);
    w.CreateObject("UI")->AddComponent<Arcwyn::UI::UIMessages>();

    GameObject* driverObject = w.CreateObject("Main");
    Main* main = driverObject->AddComponent<Main>();
    const Ref<Main> driver = main;
    survival::Hud hud = survival::BuildHud(w, driver);
    survival::BuildGifts(w, hud);
    SurvivalMotor* motor = survival::BuildWaveDriver(w, hud);

    const survival::GameOverPanel gameOver = survival::BuildGameOverPanel(w, hud.canvas->transform(), driver, true);
    if (daily) BuildDailyRun(w, hud, gameOver, *motor, *daily);
    main->gestureOnScreenPrefab = survival::BuildTrailTemplate(w);
    main->wannaInstantiate = true;
    main->playerObject = survival::BuildPlayerTemplate(w, hud.damageNumber);
    main->username = gameOver.name;
    driverObject->AddComponent<Post>();  // the leaderboard client PostScore reaches

    // The advert manager survives scene loads; a new run keeps the one already there.
    if (!AdManager::Instance) w.CreateObject("AdManager")->AddComponent<AdManager>();

    GameObject* referee = w.CreateObject("Run Report");
    referee->AddComponent<survival::RunFacts>();
    if (autoplay::Requested()) referee->AddComponent<autoplay::Bot>();
}

}  // namespace

ARCWYN_SCENE("survival", BuildSurvival);
