#include "scenes/survival_hud.h"

#include "engine/core/scene_api.h"
#include "engine/platform/application.h"
#include "engine/ui/input_field.h"
#include "engine/ui/window.h"
#include "game/constants.h"
#include "modes/main.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "modes/ui_slot.h"
#include "scenes/survival_characters.h"
#include "scenes/survival_hint.h"
#include "scenes/survival_icon_row.h"
#include "scenes/survival_talent_button.h"
#include "scenes/pause_panel.h"
#include "scenes/hud_kit.h"
#include "scenes/ui_kit.h"
#include "ui/pause_menu.h"
#include "ui/ui_messages.h"

using namespace engine;
using Arcwyn::Constant::Constants;
using ui_kit::Label;
using ui_kit::Layout;
using ui_kit::Picture;
using ui_kit::TextButton;
using hud_kit::HudSprite;
using hud_kit::kCream;
using hud_kit::kGold;
using hud_kit::Panel;
using hud_kit::Plate;

namespace survival {

Hud BuildHud(World& w, const Ref<FightDriver>& driver) {
    Hud hud;
    hud.canvas = ui_kit::Canvas(w, "Canvas");
    Transform& c = hud.canvas->transform();

    // Health (frame, fill, text) and score, top left; the cooldown icons line up under them.
    Image* frame = Picture(w, c, "Health", HudSprite("bar_frame"), {{0, 1}, {24, -24}, {360, 52}, {0, 1}});
    Image* bar = Picture(w, frame->transform(), Constants::HP_BAR, HudSprite("bar_fill"), {{0.5f, 0.5f}, {0, 0}, {340, 32}});
    bar->fillMethod = FillMethod::Horizontal;
    bar->raycastTarget = false;
    Label(w, frame->transform(), Constants::M_HP_BAR_TEXT, "100 / 100 hp", 22, {{0.5f, 0.5f}, {0, 0}, {340, 36}},
          TextAnchor::MiddleCenter, kCream);
    Image* scorePlate = Plate(w, c, "Score Plate", {{0, 1}, {24, -86}, {240, 44}, {0, 1}});
    Label(w, scorePlate->transform(), Constants::SCORE, "Score: 0", 28, {{0.5f, 0.5f}, {0, 0}, {216, 44}},
          TextAnchor::MiddleLeft, kGold);
    ui_kit::Panel(w, c, Constants::MY_CD_CONTAINER, {{0, 1}, {24, -142}, {420, 60}, {0, 1}})->AddComponent<IconRow>();

    // Level and wave with the combo counter under them, top centre.
    Image* levelPlate = Plate(w, c, "Level Plate", {{0.5f, 1}, {0, -18}, {230, 74}, {0.5f, 1}});
    hud.levelInfo = Label(w, levelPlate->transform(), "LevelInfo", "level: 1\nwave: 0", 26,
                          {{0.5f, 0.5f}, {0, 0}, {220, 70}}, TextAnchor::MiddleCenter, kCream);
    Label(w, c, "Combo", "", 34, {{0.5f, 1}, {0, -104}, {520, 48}, {0.5f, 1}}, TextAnchor::MiddleCenter, kGold);

    // Messages in the middle of the screen.
    Label(w, c, Constants::AI_MESSAGE, "", 42, {{0.5f, 0.5f}, {0, 170}, {900, 60}}, TextAnchor::MiddleCenter, kCream);
    Label(w, c, Constants::ERROR_TEXT, "", 34, {{0.5f, 0.5f}, {0, 110}, {900, 50}}, TextAnchor::MiddleCenter,
          Color::Rgb(255, 110, 110));

    // Pause, top right: the pause panel (also Escape and the phone's Back key).
    const Ref<Arcwyn::UI::PauseMenu> pauseMenu = BuildPausePanel(w, driver);
    TextButton(w, c, "PauseButton", "", HudSprite("pause"), {{1, 1}, {-16, -16}, {hud_kit::kTouch, hud_kit::kTouch}, {1, 1}},
               [pauseMenu] {
                   if (Arcwyn::UI::PauseMenu* m = pauseMenu.get()) m->Open();
               });

    // The cast control, lower right within reach of the thumb; touches on it never draw.
    // Its press is answered by the cast's own sound (or "No match"), so it does not click.
    Button* cast = TextButton(
        w, c, "CastButton", "", HudSprite("cast"), {{1, 0}, {-36, 340}, {170, 170}, {1, 0}},
        [driver] {
            if (FightDriver* m = driver.get()) m->Cast();
        },
        30, ui_kit::PressSound::None);
    Label(w, cast->transform(), "Cast Caption", "CAST", 28, {{0.5f, 0}, {0, -4}, {170, 36}, {0.5f, 1}},
          TextAnchor::MiddleCenter, kGold);
    Label(w, c, "Hint", "Draw a spell anywhere, then tap CAST", 22, {{0.5f, 0}, {0, 12}, {900, 30}, {0.5f, 0}},
          TextAnchor::MiddleCenter, {1, 1, 1, 0.75f})
        ->gameObject()
        .AddComponent<CastHint>();

    // The floating damage number the player shows when hit.
    hud.damageNumber = w.CreateTemplate("Damage Number");
    hud.damageNumber->AddComponent<RectTransform>()->sizeDelta = {140, 50};
    GameObject* number = World::AddTemplateChild(*hud.damageNumber, "Amount");
    number->AddComponent<RectTransform>()->Stretch();
    auto* amount = number->AddComponent<Text>();
    amount->fontSize = 36;
    amount->alignment = TextAnchor::MiddleCenter;
    amount->color = Color::Rgb(255, 80, 60);
    return hud;
}

namespace {

// Top right, beside the pause control; shown while talent points wait to be spent.
void BuildTalentButton(World& w, Transform& canvas, const Ref<SurvivalMotor>& motor) {
    const Vec2 size{240, hud_kit::kTouch};
    GameObject* holder = ui_kit::Panel(w, canvas, "Talent Control", {{1, 1}, {-136, -16}, size, {1, 1}});
    auto* control = holder->AddComponent<TalentButton>();
    Button* button = hud_kit::Button(w, holder->transform(), "TalentButton", "Talents", "button_gold",
                                     {{0.5f, 0.5f}, {0, 0}, size}, [motor] {
                                         if (SurvivalMotor* m = motor.get()) m->OpenUpgradeUI();
                                     }, 32);
    control->button = &button->gameObject();
    control->label = button->gameObject().GetComponentInChildren<Text>(true);
    button->gameObject().SetActive(false);
}

}  // namespace

SurvivalMotor* BuildWaveDriver(World& w, const Hud& hud) {
    GameObject* motorObject = w.CreateObject("SurvivalMotor");
    auto* motor = motorObject->AddComponent<SurvivalMotor>();
    motor->levelInfo = hud.levelInfo;
    const EnemyTemplates foes = BuildEnemyTemplates(w);
    for (GameObject* kind : foes.kinds) motor->enemies.push_back(kind);
    motor->boss = foes.boss;
    BuildTalentButton(w, hud.canvas->transform(), motor);
    motor->upgradeUI = BuildTalentPanel(w, hud.canvas->transform(), motor);
    return motor;
}

Window* BuildTalentPanel(World& w, Transform& canvas, const Ref<SurvivalMotor>& motor) {
    Window* window = Panel(w, canvas, "UpgradeUI", {820, 600});
    Transform& p = window->transform();
    // The manager stays active while the panel is closed: the survival driver calls it then.
    auto* talents = w.CreateObject("Talents")->AddComponent<TalentManager>();
    const Ref<TalentManager> manager = talents;

    Label(w, p, "Talent Title", "Level up! Choose a talent", 36, {{0.5f, 1}, {0, -34}, {700, 50}, {0.5f, 1}},
          TextAnchor::MiddleCenter, kGold);
    talents->talentPoints =
        Label(w, p, "TalentPoints", "", 22, {{0.5f, 1}, {0, -84}, {600, 32}, {0.5f, 1}}, TextAnchor::MiddleCenter, kCream);

    auto slotView = [&](const std::string& n, float x) {
        Image* card = Picture(w, p, "Slot" + n, HudSprite("slot"), {{0.5f, 0.5f}, {x, 40}, {300, 300}});
        auto* view = card->gameObject().AddComponent<UISlotMono>();
        Transform& t = card->transform();
        view->slot.spellImg = Picture(w, t, "SpellIcon" + n, "", {{0.5f, 1}, {0, -24}, {96, 96}, {0.5f, 1}});
        view->slot.spellImg->preserveAspect = true;
        view->slot.name = Label(w, t, "SlotName" + n, "", 25, {{0.5f, 1}, {0, -128}, {270, 40}, {0.5f, 1}},
                                TextAnchor::MiddleCenter, kGold);
        view->slot.desc = Label(w, t, "SlotDesc" + n, "", 19, {{0.5f, 1}, {0, -172}, {262, 110}, {0.5f, 1}},
                                TextAnchor::UpperCenter, kCream);
        TextButton(w, p, "Choose" + n, "Choose", HudSprite("button_green"), {{0.5f, 0.5f}, {x, -150}, {220, 64}},
                   [manager, n] {
                       if (TalentManager* m = manager.get()) m->Choose(n);
                   }, 26);
        return view;
    };
    talents->UIslot1 = slotView("1", -180);
    talents->UIslot2 = slotView("2", 180);

    // Adverts exist only on phones and tablets; elsewhere the advert control would do nothing.
    const bool adverts = Application::isMobilePlatform();
    const float side = adverts ? 240.0f : 130.0f;
    TextButton(w, p, "Reroll", "Free reroll", HudSprite("button_blue"), {{0.5f, 0.5f}, {-side, -240}, {220, 56}}, [manager] {
        if (TalentManager* m = manager.get()) m->RerollReroll();
    }, 22);
    if (adverts)
        TextButton(w, p, "WatchAd", "Watch ad: reroll", HudSprite("button_gold"), {{0.5f, 0.5f}, {0, -240}, {220, 56}},
                   [manager] {
                       if (TalentManager* m = manager.get()) m->WatchAdForReroll();
                   }, 22);
    TextButton(w, p, "CloseTalents", "Later", HudSprite("button_blue"), {{0.5f, 0.5f}, {side, -240}, {220, 56}}, [motor] {
        if (SurvivalMotor* m = motor.get()) m->CloseUpgradeUI();
    }, 22);
    window->gameObject().SetActive(false);
    return window;
}

GameOverPanel BuildGameOverPanel(World& w, Transform& canvas, const Ref<FightDriver>& driver) {
    GameOverPanel g;
    // Larger than the talent panel, so a death while the talents are offered hides them whole.
    g.window = Panel(w, canvas, "GameOver", {860, 640});
    Transform& p = g.window->transform();
    Label(w, p, "GameOver Title", "Game Over", 56, {{0.5f, 1}, {0, -60}, {600, 70}, {0.5f, 1}}, TextAnchor::MiddleCenter,
          Color::Rgb(255, 120, 100));
    Label(w, p, "Yourscore", "Your score: 0", 36, {{0.5f, 1}, {0, -140}, {600, 50}, {0.5f, 1}}, TextAnchor::MiddleCenter,
          kGold);

    Image* field = Picture(w, p, "username", "", {{0.5f, 0.5f}, {0, 40}, {460, 64}}, Color::Rgb(250, 244, 230));
    g.name = field->gameObject().AddComponent<InputField>();
    g.name->characterLimit = 20;
    g.name->textComponent = Label(w, field->transform(), "Name Text", "", 28, {{0.5f, 0.5f}, {0, 0}, {410, 56}},
                                  TextAnchor::MiddleLeft, Color::Rgb(30, 20, 40));
    g.name->placeholder = Label(w, field->transform(), "Name Placeholder", "Tap to type your name", 26,
                                {{0.5f, 0.5f}, {0, 0}, {410, 56}}, TextAnchor::MiddleLeft, Color::Rgb(120, 110, 130));

    TextButton(w, p, "Submit", "Send score", HudSprite("button_gold"), {{0.5f, 0.5f}, {0, -50}, {280, 68}}, [driver] {
        if (FightDriver* m = driver.get()) m->PostScore();
    }, 26);
    Label(w, p, "result", "", 24, {{0.5f, 0.5f}, {0, -118}, {720, 40}}, TextAnchor::MiddleCenter, kCream);

    auto messages = [] { return FindObjectOfType<Arcwyn::UI::UIMessages>(); };
    TextButton(w, p, "Restart", "Play again", HudSprite("button_green"), {{0.5f, 0.5f}, {-160, -210}, {250, 68}}, [messages] {
        if (auto* m = messages()) m->Restart();
    }, 26);
    TextButton(w, p, "Menu", "Menu", HudSprite("button_blue"), {{0.5f, 0.5f}, {160, -210}, {250, 68}}, [messages] {
        if (auto* m = messages()) m->Menu();
    }, 26);
    g.window->gameObject().SetActive(false);
    return g;
}

}  // namespace survival
