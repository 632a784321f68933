#include "scenes/survival_hud.h"

#include "engine/core/scene_api.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas_group.h"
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
#include "services/leaderboard/post.h"
#include "services/leaderboard/sent_scores.h"
#include "services/runs/watch_request.h"
#include "ui/boss_watch.h"
#include "ui/gift_bag.h"
#include "ui/gift_count.h"
#include "ui/handed_layout.h"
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

namespace {

// The hint's size: the font's capitals are 0.73 of it, so they are kMinText high.
constexpr int kHintText = 40;

// A boss's health bar at the top of the screen, under the combo line, and the banner that says
// it has come; neither catches touches, so drawing goes on under them.
void BuildBossWatch(World& w, Transform& c, const Ref<FightDriver>& driver) {
    // The watch sits on an object of its own, so hiding the bar or the banner does not deactivate
    // the component that holds both.
    auto* watch = w.CreateObject("Boss Watch")->AddComponent<Arcwyn::UI::BossWatch>();
    watch->driver = driver;
    // The level plate ends 14 + 84 = 98 units below the top and the combo line runs from 104 to
    // 154, so a bar that starts at 160 clears both.
    Image* frame = Picture(w, c, "BossBar", HudSprite("bar_frame"), {{0.5f, 1}, {0, -160}, {600, 56}, {0.5f, 1}});
    frame->raycastTarget = false;
    // The fill is 566 by 36 inside a 600 by 56 frame, which leaves a border of 17 units at the
    // sides and 10 above and below.
    Image* fill = Picture(w, frame->transform(), "Boss Fill", HudSprite("bar_fill"), {{0.5f, 0.5f}, {0, 0}, {566, 36}},
                          Color::Rgb(200, 120, 255));
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    watch->barName = Label(w, frame->transform(), "Boss Name", "", 30, {{0.5f, 0.5f}, {0, 0}, {560, 44}},
                           TextAnchor::MiddleCenter, kCream);
    watch->barName->outlineWidth = 2;
    watch->barFill = fill;
    watch->bar = &frame->gameObject();
    // The group covers the frame's children too, including the name label, whose own raycast flag
    // is not changed here.
    frame->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    frame->gameObject().SetActive(false);

    // The height comes from the watch's own bannerY, so the banner starts where the watch expects
    // it and the number is kept in one place.
    Image* banner = Plate(w, c, "BossBanner", {{0.5f, 1}, {0, watch->bannerY}, {780, 134}, {0.5f, 1}});
    banner->raycastTarget = false;
    banner->color = {0.25f, 0.02f, 0.08f, 0.7f};
    banner->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Label(w, banner->transform(), "Boss Banner Title", "A BOSS COMES", 56, {{0.5f, 1}, {0, -8}, {760, 72}, {0.5f, 1}},
          TextAnchor::MiddleCenter, Color::Rgb(255, 120, 90))
        ->outlineWidth = 3;
    watch->bannerName = Label(w, banner->transform(), "Boss Banner Name", "", 36, {{0.5f, 0}, {0, 8}, {760, 48}, {0.5f, 0}},
                              TextAnchor::MiddleCenter, kGold);
    watch->banner = &banner->gameObject();
    banner->gameObject().SetActive(false);
}

}  // namespace

Hud BuildHud(World& w, const Ref<FightDriver>& driver) {
    Hud hud;
    hud.canvas = ui_kit::Canvas(w, "Canvas");
    Transform& c = hud.canvas->transform();
    hud.handed = hud.canvas->AddComponent<Arcwyn::UI::HandedLayout>();
    auto handed = [&](Component* piece) { hud.handed->Add(*piece->gameObject().GetComponent<RectTransform>()); };
    auto handedObject = [&](GameObject* piece) { hud.handed->Add(*piece->GetComponent<RectTransform>()); };

    // Health (frame, fill, text) and score, top left; the cooldown icons line up under them.
    Image* frame = Picture(w, c, "Health", HudSprite("bar_frame"), {{0, 1}, {20, -18}, {400, 60}, {0, 1}});
    handed(frame);
    Image* bar = Picture(w, frame->transform(), Constants::HP_BAR, HudSprite("bar_fill"), {{0.5f, 0.5f}, {0, 0}, {378, 38}});
    bar->fillMethod = FillMethod::Horizontal;
    bar->raycastTarget = false;
    Label(w, frame->transform(), Constants::M_HP_BAR_TEXT, "100 / 100 hp", 30, {{0.5f, 0.5f}, {0, 0}, {378, 44}},
          TextAnchor::MiddleCenter, kCream);
    Image* scorePlate = Plate(w, c, "Score Plate", {{0, 1}, {20, -86}, {270, 50}, {0, 1}});
    handed(scorePlate);
    Label(w, scorePlate->transform(), Constants::SCORE, "Score: 0", 32, {{0.5f, 0.5f}, {0, 0}, {246, 50}},
          TextAnchor::MiddleLeft, kGold);
    GameObject* icons = ui_kit::Panel(w, c, Constants::MY_CD_CONTAINER, {{0, 1}, {20, -148}, {420, 60}, {0, 1}});
    icons->AddComponent<IconRow>();
    handedObject(icons);

    // Level and wave with the combo counter under them, top centre.
    Image* levelPlate = Plate(w, c, "Level Plate", {{0.5f, 1}, {0, -14}, {240, 84}, {0.5f, 1}});
    hud.levelInfo = Label(w, levelPlate->transform(), "LevelInfo", "level: 1\nwave: 0", 30,
                          {{0.5f, 0.5f}, {0, 0}, {230, 80}}, TextAnchor::MiddleCenter, kCream);
    Label(w, c, "Combo", "", 36, {{0.5f, 1}, {0, -104}, {520, 50}, {0.5f, 1}}, TextAnchor::MiddleCenter, kGold)->outlineWidth = 2;

    BuildBossWatch(w, c, driver);

    // Messages in the middle of the screen.
    Label(w, c, Constants::AI_MESSAGE, "", 42, {{0.5f, 0.5f}, {0, 170}, {900, 60}}, TextAnchor::MiddleCenter, kCream);
    Label(w, c, Constants::ERROR_TEXT, "", 34, {{0.5f, 0.5f}, {0, 110}, {900, 50}}, TextAnchor::MiddleCenter,
          Color::Rgb(255, 110, 110));

    // Pause, top right: the pause panel (also Escape and the phone's Back key).
    const Ref<Arcwyn::UI::PauseMenu> pauseMenu = BuildPausePanel(w, driver);
    handed(TextButton(w, c, "PauseButton", "", HudSprite("pause"), {{1, 1}, {-16, -16}, {hud_kit::kTouch, hud_kit::kTouch}, {1, 1}},
                      [pauseMenu] {
                          if (Arcwyn::UI::PauseMenu* m = pauseMenu.get()) m->Open();
                      }));

    // The cast control, lower right within reach of the thumb; touches on it never draw.
    // Its press is answered by the cast's own sound (or "No match"), so it does not click.
    Button* cast = TextButton(
        w, c, "CastButton", "", HudSprite("cast"), {{1, 0}, {-36, 340}, {170, 170}, {1, 0}},
        [driver] {
            if (FightDriver* m = driver.get()) m->Cast();
        },
        30, ui_kit::PressSound::None);
    handed(cast);
    Label(w, cast->transform(), "Cast Caption", "CAST", 32, {{0.5f, 0}, {0, -4}, {170, 40}, {0.5f, 1}},
          TextAnchor::MiddleCenter, kGold)
        ->outlineWidth = 2;
    // The first thing a new player reads, on the ground under the field: even its capitals are
    // 2.5 mm high. It catches no touches, so a drawing may start on it.
    Text* hint = Label(w, c, "Hint", "Draw a spell anywhere, then tap CAST", kHintText, {{0.5f, 0}, {0, 4}, {1000, 52}, {0.5f, 0}},
                       TextAnchor::MiddleCenter, {1, 1, 1, 0.75f});
    hint->outlineWidth = 2;
    hint->gameObject().AddComponent<CastHint>();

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

// Top right, beside the pause control; shown while talent points (or gifts of them) wait to be spent.
void BuildTalentButton(World& w, Transform& canvas, const Ref<SurvivalMotor>& motor, const Ref<Arcwyn::UI::GiftBag>& gifts,
                       Arcwyn::UI::HandedLayout& handed) {
    const Vec2 size{240, hud_kit::kTouch};
    GameObject* holder = ui_kit::Panel(w, canvas, "Talent Control", {{1, 1}, {-136, -16}, size, {1, 1}});
    handed.Add(*holder->GetComponent<RectTransform>());
    auto* control = holder->AddComponent<TalentButton>();
    control->gifts = gifts;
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
    BuildTalentButton(w, hud.canvas->transform(), motor, hud.gifts, *hud.handed);
    motor->upgradeUI = BuildTalentPanel(w, hud.canvas->transform(), motor, hud.gifts);
    return motor;
}

Window* BuildTalentPanel(World& w, Transform& canvas, const Ref<SurvivalMotor>& motor, const Ref<Arcwyn::UI::GiftBag>& gifts) {
    Window* window = Panel(w, canvas, "UpgradeUI", {1000, 680});
    Transform& p = window->transform();
    // The manager stays active while the panel is closed: the survival driver calls it then.
    auto* talents = w.CreateObject("Talents")->AddComponent<TalentManager>();
    const Ref<TalentManager> manager = talents;
    const float touch = hud_kit::kTouch;

    Label(w, p, "Talent Title", "Level up! Choose a talent", 40, {{0.5f, 1}, {0, -26}, {800, 56}, {0.5f, 1}},
          TextAnchor::MiddleCenter, kGold);
    talents->talentPoints =
        Label(w, p, "TalentPoints", "", 30, {{0.5f, 1}, {0, -80}, {700, 40}, {0.5f, 1}}, TextAnchor::MiddleCenter, kCream);

    // Two cards: the spell's icon beside the talent's name, what it does under them (five lines
    // of room, the longest text takes four), and its Choose button a gap below the text. The
    // row starts under the card frame's top rule.
    auto slotView = [&](const std::string& n, float x) {
        constexpr float kCardHeight = 422, kRowTop = 34, kIcon = 64, kChooseBottom = 14, kGapAboveChoose = 14;
        Image* card = Picture(w, p, "Slot" + n, HudSprite("slot"), {{0.5f, 1}, {x, -126}, {440, kCardHeight}, {0.5f, 1}});
        auto* view = card->gameObject().AddComponent<UISlotMono>();
        Transform& t = card->transform();
        view->slot.spellImg = Picture(w, t, "SpellIcon" + n, "", {{0, 1}, {28, -kRowTop}, {kIcon, kIcon}, {0, 1}});
        view->slot.spellImg->preserveAspect = true;
        view->slot.name = Label(w, t, "SlotName" + n, "", 32, {{0, 1}, {28 + kIcon + 14, -kRowTop}, {318, kIcon}, {0, 1}},
                                TextAnchor::MiddleLeft, kGold);
        const float descTop = kRowTop + kIcon + 8;
        const float descHeight = kCardHeight - descTop - kChooseBottom - touch - kGapAboveChoose;
        view->slot.desc = Label(w, t, "SlotDesc" + n, "", 29, {{0.5f, 1}, {0, -descTop}, {404, descHeight}, {0.5f, 1}},
                                TextAnchor::UpperCenter, kCream);
        hud_kit::Button(w, t, "Choose" + n, "Choose", "button_green", {{0.5f, 0}, {0, kChooseBottom}, {300, touch}, {0.5f, 0}},
                        [manager, n] {
                            if (TalentManager* m = manager.get()) m->Choose(n);
                        }, 34);
        return view;
    };
    talents->UIslot1 = slotView("1", -232);
    talents->UIslot2 = slotView("2", 232);

    // A row under the cards: the free reroll, the advert's reroll (adverts exist only on phones
    // and tablets; elsewhere its control would do nothing), the point control and Later.
    const bool adverts = Application::isMobilePlatform();
    const int count = adverts ? 4 : 3;
    const float pitch = adverts ? 240.0f : 290.0f;
    const Vec2 size{pitch - 12, touch};
    const float y = -126 - 422 - 14;
    int slot = 0;
    auto next = [&] { return Layout{{0.5f, 1}, {pitch * (static_cast<float>(slot++) - (count - 1) / 2.0f), y}, size, {0.5f, 1}}; };
    hud_kit::Button(w, p, "Reroll", "Free reroll", "button_blue", next(), [manager] {
        if (TalentManager* m = manager.get()) m->RerollReroll();
    }, 30);
    if (adverts)
        hud_kit::Button(w, p, "WatchAd", "Ad: reroll", "button_gold", next(), [manager] {
            if (TalentManager* m = manager.get()) m->WatchAdForReroll();
        }, 30);
    // AutoUpdate: a point more, and new offers. It answers while the gifts brought a point.
    Button* point = hud_kit::Button(w, p, "GiftPoint", "", "button_gold", next(), [manager, gifts] {
        Arcwyn::UI::GiftBag* bag = gifts.get();
        TalentManager* m = manager.get();
        if (bag && m && bag->Take(Arcwyn::UI::GiftBag::kTalentPoint)) m->AutoUpdate();
    }, 30);
    auto* pointCount = point->gameObject().AddComponent<Arcwyn::UI::GiftCount>();
    pointCount->bag = gifts;
    pointCount->content = Arcwyn::UI::GiftBag::kTalentPoint;
    pointCount->button = point;
    pointCount->label = point->gameObject().GetComponentInChildren<Text>(true);
    pointCount->caption = "Gift point \xC3\x97";  // ×
    hud_kit::Button(w, p, "CloseTalents", "Later", "button_blue", next(), [motor] {
        if (SurvivalMotor* m = motor.get()) m->CloseUpgradeUI();
    }, 30);
    return window;
}

GameOverPanel BuildGameOverPanel(World& w, Transform& canvas, const Ref<FightDriver>& driver, bool offerWatch) {
    GameOverPanel g;
    g.window = Panel(w, canvas, "GameOver", {1000, 608});
    Transform& p = g.window->transform();
    const float touch = hud_kit::kTouch;
    Label(w, p, "GameOver Title", "Game Over", 60, {{0.5f, 1}, {0, -40}, {700, 76}, {0.5f, 1}}, TextAnchor::MiddleCenter,
          Color::Rgb(255, 120, 100));
    Label(w, p, "Yourscore", "Your score: 0", 42, {{0.5f, 1}, {0, -122}, {700, 56}, {0.5f, 1}}, TextAnchor::MiddleCenter,
          kGold);

    // The name and its Send button on one line.
    Image* field = Picture(w, p, "username", "", {{0.5f, 1}, {-170, -200}, {520, touch}, {0.5f, 1}}, Color::Rgb(250, 244, 230));
    g.name = field->gameObject().AddComponent<InputField>();
    g.name->characterLimit = 20;
    g.name->textComponent = Label(w, field->transform(), "Name Text", "", 34, {{0.5f, 0.5f}, {0, 0}, {480, 60}},
                                  TextAnchor::MiddleLeft, Color::Rgb(30, 20, 40));
    g.name->placeholder = Label(w, field->transform(), "Name Placeholder", "Tap to type your name", 32,
                                {{0.5f, 0.5f}, {0, 0}, {480, 60}}, TextAnchor::MiddleLeft, Color::Rgb(120, 110, 130));
    // The name the last score went under, so that one tap on Send will do.
    g.name->SetText(SentScores::LastName());
    hud_kit::Button(w, p, "Submit", "Send score", "button_gold", {{0.5f, 1}, {270, -200}, {300, touch}, {0.5f, 1}}, [driver] {
        if (FightDriver* m = driver.get()) m->PostScore();
    }, 34);
    // The server's answer; when it cannot be reached, the address and the error (two lines at
    // most three lines), with a line for the player under it.
    Label(w, p, "result", "", 29, {{0.5f, 1}, {0, -310}, {940, 106}, {0.5f, 1}}, TextAnchor::MiddleCenter, kCream);
    Label(w, p, Post::kHintObject, "", 30, {{0.5f, 1}, {0, -418}, {940, 40}, {0.5f, 1}}, TextAnchor::MiddleCenter, kGold);

    // Play again, (Watch,) Menu across the bottom.
    auto messages = [] { return FindObjectOfType<Arcwyn::UI::UIMessages>(); };
    const float step = offerWatch ? 310.0f : 350.0f, width = offerWatch ? 290.0f : 320.0f;
    hud_kit::Button(w, p, "Restart", "Play again", "button_green",
                    {{0.5f, 1}, {-step / (offerWatch ? 1 : 2), -474}, {width, touch}, {0.5f, 1}}, [messages] {
                        if (auto* m = messages()) m->Restart();
                    }, 34);
    if (offerWatch)
        hud_kit::Button(w, p, "Watch", "Watch", "button_gold", {{0.5f, 1}, {0, -474}, {width, touch}, {0.5f, 1}}, [] {
            Runs::RequestWatchOfThisFight(SurvivalMotor::matchID);
        }, 34);
    hud_kit::Button(w, p, "Menu", "Menu", "button_blue", {{0.5f, 1}, {step / (offerWatch ? 1 : 2), -474}, {width, touch}, {0.5f, 1}},
                    [messages] {
                        if (auto* m = messages()) m->Menu();
                    }, 34);
    return g;
}

}  // namespace survival
