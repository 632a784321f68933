// "training": the tutorial. A practice fight on the survival stage: the player at the left, one
// practice enemy at a time from the right, a helper panel naming the gestures that beat the
// enemy's weakness and a feedback panel after every cast.
#include "engine/core/scene_api.h"
#include "engine/core/scene_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/window.h"
#include "game/sound_cues.h"
#include "modes/main.h"
#include "modes/training_motor.h"
#include "scenes/hud_kit.h"
#include "scenes/survival_autoplay.h"
#include "scenes/survival_characters.h"
#include "scenes/survival_hud.h"
#include "scenes/survival_report.h"
#include "scenes/survival_stage.h"
#include "scenes/ui_kit.h"
#include "ui/gesture_trace.h"
#include "ui/ui_messages.h"

using namespace engine;
using ui_kit::Label;
using ui_kit::Picture;
using ui_kit::TextButton;

namespace {

const Color kGold = Color::Rgb(255, 214, 110);
const Color kCream = Color::Rgb(255, 248, 230);
const Color kPlate = {0.05f, 0.03f, 0.1f, 0.72f};
constexpr float kEntryHeight = 96.0f;
constexpr float kViewDrop = 1.0f;  // world units

// A tutorial panel: a dark plate that never takes touches, so the player draws through it.
Window* TutorialPanel(World& w, Transform& canvas, const std::string& name, const ui_kit::Layout& layout) {
    GameObject* panel = ui_kit::Panel(w, canvas, name, layout);
    Image* plate = Picture(w, panel->transform(), name + " Plate", "", {}, kPlate);
    plate->gameObject().GetComponent<RectTransform>()->Stretch();
    plate->raycastTarget = false;
    auto* window = panel->AddComponent<Window>();
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    panel->SetActive(false);
    return window;
}

// The helper panel: a heading over a list of entries (icon, gesture name and a trace that shows
// how the gesture is drawn), room for the two spells the catalogue has per damage type at most
// (more would scroll), and a line about quick cast. The entry template "Image" waits, inactive,
// in the list.
void BuildHelperPanel(World& w, Transform& canvas, TrainingMotor& motor) {
    Window* helper = TutorialPanel(w, canvas, "TutorialHelper", {{0.5f, 1}, {0, -136}, {660, 300}, {0.5f, 1}});
    Transform& p = helper->transform();
    motor.title = Label(w, p, "Tutorial Title", "This enemy fears these spells", 28, {{0.5f, 1}, {0, -8}, {640, 40}, {0.5f, 1}},
                        TextAnchor::MiddleCenter, kGold);
    GameObject* list = ui_kit::Panel(w, p, "Tutorial List", {{0.5f, 1}, {0, -50}, {620, 204}, {0.5f, 1}});
    GameObject* content = ui_kit::Panel(w, list->transform(), "Tutorial Entries", {{0.5f, 1}, {0, 0}, {620, 204}, {0.5f, 1}});
    auto* scroll = list->AddComponent<ScrollList>();
    scroll->content = content->GetComponent<RectTransform>();
    scroll->padding = 4;

    Image* entry = Picture(w, content->transform(), "Image", "", {{0.5f, 1}, {0, 0}, {kEntryHeight, kEntryHeight}, {0.5f, 1}});
    entry->preserveAspect = true;
    entry->raycastTarget = false;
    entry->gameObject().GetComponent<RectTransform>()->Place({0, 1}, {24, 0}, {kEntryHeight, kEntryHeight}, {0, 1});
    Text* name = Label(w, entry->transform(), "Gesture", "", 30, {{1, 0.5f}, {18, 0}, {300, kEntryHeight}, {0, 0.5f}},
                       TextAnchor::MiddleLeft, kCream);
    Image* slot = Picture(w, entry->transform(), "Trace Slot", "sprites/hud/slot.png",
                          {{1, 0.5f}, {340, 0}, {kEntryHeight + 12, kEntryHeight + 4}, {0, 0.5f}});
    slot->raycastTarget = false;
    Image* trace = Picture(w, slot->transform(), "Trace", "", {{0.5f, 0.5f}, {0, 0}, {kEntryHeight, kEntryHeight}});
    trace->preserveAspect = true;
    trace->raycastTarget = false;
    trace->gameObject().AddComponent<Arcwyn::UI::GestureTrace>()->label = name;
    entry->gameObject().SetActive(false);

    Label(w, p, "Quick Cast Tip", "Tip: Quick cast in Settings casts as you lift", 26,
          {{0.5f, 0}, {0, 8}, {640, 36}, {0.5f, 0}}, TextAnchor::MiddleCenter, kCream)
        ->raycastTarget = false;

    motor.tutorialWidget = helper;
    motor.sample = &entry->gameObject();
    motor.container = content;
}

// The feedback panel: one big word, coloured by the tutorial.
void BuildFeedbackPanel(World& w, Transform& canvas, TrainingMotor& motor) {
    Window* feedback = TutorialPanel(w, canvas, "TutorialFeedback", {{0.5f, 1}, {0, -180}, {420, 110}, {0.5f, 1}});
    Text* verdict = Label(w, feedback->transform(), "Feedback", "", 60, {{0.5f, 0.5f}, {0, 0}, {400, 100}}, TextAnchor::MiddleCenter);
    verdict->outlineWidth = 2;
    motor.tutorialWidget2 = feedback;
}

// What the player character shows when it falls (no score: practice counts for nothing): the
// tutorial starts again or the menu opens.
void BuildFallenPanel(World& w, Transform& canvas) {
    GameObject* panel = ui_kit::Panel(w, canvas, "GameOver", {{0.5f, 0.5f}, {0, 0}, {640, 360}});
    Picture(w, panel->transform(), "Dim", "", {}, {0, 0, 0, 0.5f})->gameObject().GetComponent<RectTransform>()->Stretch(-2000);
    Picture(w, panel->transform(), "GameOver Frame", "sprites/hud/panel.png", {{0.5f, 0.5f}, {0, 0}, {640, 360}});
    Label(w, panel->transform(), "GameOver Title", "You fell", 52, {{0.5f, 1}, {0, -50}, {560, 70}, {0.5f, 1}},
          TextAnchor::MiddleCenter, kGold);
    Label(w, panel->transform(), "Fallen Caption", "Practice makes perfect", 26, {{0.5f, 1}, {0, -120}, {560, 40}, {0.5f, 1}},
          TextAnchor::MiddleCenter, kCream);
    TextButton(w, panel->transform(), "Restart", "Try again", "sprites/hud/button_green.png", {{0.5f, 0}, {-150, 60}, {250, 68}, {0.5f, 0}},
               [] { LoadScene("training"); }, 26);
    TextButton(w, panel->transform(), "Menu", "Menu", "sprites/hud/button_blue.png", {{0.5f, 0}, {150, 60}, {250, 68}, {0.5f, 0}},
               [] { LoadScene("Menu"); }, 26);
    panel->AddComponent<Window>();
    panel->SetActive(false);
}

void BuildTraining(World& w) {
    Arcwyn::Sound::FightMusic();
    survival::BuildCamera(w);
    // Practice enemies come in two units above the bottom edge; with the view one unit lower
    // than in survival, that is where the ground is.
    Transform& view = w.Find("Main Camera")->transform();
    view.SetPosition(view.position() + Vec3{0, -kViewDrop, 0});
    survival::BuildScenery(w);
    w.CreateObject("UI")->AddComponent<Arcwyn::UI::UIMessages>();

    GameObject* driverObject = w.CreateObject("Main");
    Main* main = driverObject->AddComponent<Main>();
    const survival::Hud hud = survival::BuildHud(w, Ref<Main>(main));
    hud.levelInfo->text = "Tutorial";
    Transform& canvas = hud.canvas->transform();
    // The way out: the tutorial runs until the player leaves.
    TextButton(w, canvas, "MenuButton", "Menu", "sprites/hud/button_blue.png",
               {{1, 1}, {-136, -16}, {200, hud_kit::kTouch}, {1, 1}}, [] { LoadScene("Menu"); }, 34);

    auto* motor = w.CreateObject("TrainingMotor")->AddComponent<TrainingMotor>();
    const survival::EnemyTemplates foes = survival::BuildEnemyTemplates(w);
    for (GameObject* kind : foes.kinds) motor->enemies.push_back(kind);
    motor->boss = foes.boss;
    BuildHelperPanel(w, canvas, *motor);
    BuildFeedbackPanel(w, canvas, *motor);
    BuildFallenPanel(w, canvas);

    main->gestureOnScreenPrefab = survival::BuildTrailTemplate(w);
    main->wannaInstantiate = true;
    main->playerObject = survival::BuildPlayerTemplate(w, hud.damageNumber);

    GameObject* referee = w.CreateObject("Run Report");
    referee->AddComponent<survival::RunFacts>();
    if (autoplay::Requested()) referee->AddComponent<autoplay::Bot>();
}

}  // namespace

ARCWYN_SCENE("training", BuildTraining);
