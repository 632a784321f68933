// "journey": the map journey. The character stands on the map under four windows: the main
// window opens the shop (which sells help for the journey's fights), the character window and
// the level select; choosing an open level
// walks the character to the right edge, and its arrival loads that level's "ingamefight".
// Controls are at least a thumb wide (hud_kit::kTouch) and texts at least hud_kit::kMinText.
#include <memory>

#include "characters/movement/player_movement.h"
#include "engine/core/scene_api.h"
#include "engine/core/scene_registry.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/window.h"
#include "game/constants.h"
#include "game/sound_cues.h"
#include "modes/journey/child_grid.h"
#include "modes/journey/in_game_ui_creator.h"
#include "modes/journey/ingame_menu.h"
#include "modes/journey/journey_record_view.h"
#include "modes/journey/shop_catalogue.h"
#include "modes/journey/shop_window.h"
#include "scenes/hud_kit.h"
#include "scenes/survival_characters.h"
#include "scenes/survival_sprites.h"
#include "scenes/survival_stage.h"
#include "scenes/ui_kit.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/purchases_handler.h"

using namespace engine;
using ui_kit::Label;
using ui_kit::Layout;
using ui_kit::Picture;
using ui_kit::TextButton;
using hud_kit::kTouch;

namespace {

constexpr const char* kBlue = "sprites/hud/button_blue.png";
constexpr const char* kGold = "sprites/hud/button_gold.png";
constexpr const char* kGreen = "sprites/hud/button_green.png";
constexpr const char* kPanel = "sprites/hud/panel.png";
constexpr const char* kSlot = "sprites/hud/slot.png";
const Color kCream = Color::Rgb(255, 248, 230);
const Color kGoldText = Color::Rgb(255, 214, 110);
constexpr Vec2 kFeet{0.5f, 0.07f};
constexpr int kCharacterSorting = 10;

void BuildMap(World& w) {
    survival::BuildCamera(w);
    survival::BuildScenery(w);

    // The foe waiting at the right edge: where the walk leads.
    GameObject* camp = w.CreateObject("Enemy Camp");
    camp->transform().SetPosition({7.6f, survival::kGroundY, 0});
    camp->transform().SetLocalScale({-1, 1, 1});  // faces the character
    auto* foe = camp->AddComponent<SpriteRenderer>();
    foe->sprite = survival::LoadSprite("goblin/idle_0", kFeet);
    foe->sortingOrder = kCharacterSorting;
}

// Standing sways gently; walking bobs the body forward in quick steps.
AnimatorControllerPtr WalkerController() {
    auto standing = [] {
        AnimationClip clip;
        clip.name = "idle";
        for (const char* f : {"player/idle_0", "player/idle_1"}) clip.frames.push_back(survival::LoadSprite(f, kFeet));
        clip.frameRate = 2;
        return clip;
    };
    AnimationClip walking = standing();
    walking.name = "run";
    walking.frameRate = 8;
    walking.poses = {{0.0f, {0, 0, 0}, -4.0f, {1, 1, 1}},
                     {0.125f, {0, 0.08f, 0}, -8.0f, {1, 1, 1}},
                     {0.25f, {0, 0, 0}, -4.0f, {1, 1, 1}}};
    auto c = std::make_shared<AnimatorController>();
    c->AddState("idle", standing()).AddState("run", walking);
    c->AddTransition("idle", "run", "run").AddTransition("run", "idle", "idle");
    return c;
}

void BuildWalker(World& w) {
    GameObject* walker = w.CreateObject("Player");
    walker->tag = "Player";
    walker->transform().SetPosition({-6.0f, survival::kGroundY, 0});
    auto* sprite = walker->AddComponent<SpriteRenderer>();
    sprite->sprite = survival::LoadSprite("player/idle_0", kFeet);
    sprite->sortingOrder = kCharacterSorting;
    walker->AddComponent<Animator>()->controller = WalkerController();
    walker->AddComponent<Arcwyn::Characters::PlayerMovement>();
}

// A closed panel of the widget pack with a title, `drop` below the middle of the screen (clear
// of the scene's title and Menu button).
Window* Panel(World& w, Transform& canvas, const std::string& name, const std::string& title, Vec2 size, float drop = 12) {
    GameObject* panel = ui_kit::Panel(w, canvas, name, {{0.5f, 0.5f}, {0, -drop}, size});
    panel->AddComponent<CanvasGroup>();
    Picture(w, panel->transform(), name + " Frame", kPanel, {{0.5f, 0.5f}, {0, 0}, size});
    Label(w, panel->transform(), name + " Title", title, 44, {{0.5f, 1}, {0, -34}, {size.x - 80, 60}, {0.5f, 1}},
          TextAnchor::MiddleCenter, kGoldText);
    auto* window = panel->AddComponent<Window>();
    panel->SetActive(false);
    return window;
}

// Every window but Main closes back to Main; the button sits at the bottom, in the middle
// unless `at` says otherwise.
void CloseButton(World& w, Window& window, const Ref<IngameMenu>& menu, const Layout& at = {{0.5f, 0}, {0, 32}, {240, kTouch}, {0.5f, 0}}) {
    const Ref<Window> self = &window;
    TextButton(w, window.transform(), "Close", "Close", kBlue, at, [menu, self] {
        IngameMenu* m = menu.get();
        Window* own = self.get();
        if (m && own) m->GlobalClose(*own);
    }, 32);
}

// A button template the level select clones: a sprite, a click target and a caption.
GameObject* ButtonTemplate(World& w, const std::string& name, const char* sprite, Vec2 size, Color tint, int fontSize,
                           Color captionColor = kCream) {
    GameObject* t = w.CreateTemplate(name);
    t->AddComponent<RectTransform>()->sizeDelta = size;
    auto* image = t->AddComponent<Image>();
    image->sprite = Sprite::Load(sprite);
    image->color = tint;
    t->AddComponent<Button>();
    GameObject* caption = World::AddTemplateChild(*t, "Caption");
    caption->AddComponent<RectTransform>()->Stretch();
    auto* text = caption->AddComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = captionColor;
    return t;
}

// An open level: its number over a row of three stars, lit for the stars kept.
GameObject* OpenLevelTemplate(World& w, Vec2 size) {
    GameObject* t = ButtonTemplate(w, "Level", kGreen, size, Color::White(), 48);
    t->transform().Find("Caption")->gameObject().GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -10}, {size.x, 64}, {0.5f, 1});
    GameObject* stars = World::AddTemplateChild(*t, "Stars");
    stars->AddComponent<RectTransform>()->Place({0.5f, 0}, {0, 12}, {size.x, 44}, {0.5f, 0});
    auto* text = stars->AddComponent<Text>();
    text->fontSize = 36;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = kGoldText;
    return t;
}

// The character window: the record's lines, then what was bought and what it gives.
void BuildCharacterPage(World& w, const Ref<IngameMenu>& m, GameObject& journey, Window& character) {
    auto* view = character.gameObject().AddComponent<JourneyRecordView>();
    view->recordHolder = &journey;
    // The record in two rows of two, then two lines each for what was bought and what it gives.
    auto line = [&](const char* name, float x, float y) {
        return Label(w, character.transform(), name, "", 34, {{0.5f, 0.5f}, {x, y}, {430, 44}});
    };
    view->finishedText = line("Record Finished", -220, 150);
    view->levelText = line("Record Level", 220, 150);
    view->starsText = line("Record Stars", -220, 100);
    view->moneyText = line("Record Gold", 220, 100);
    view->boughtText = Label(w, character.transform(), "Record Bought", "", 30, {{0.5f, 0.5f}, {0, 10}, {860, 84}},
                             TextAnchor::MiddleCenter, kGoldText);
    view->boonsText = Label(w, character.transform(), "Record Boons", "", 30, {{0.5f, 0.5f}, {0, -80}, {860, 80}},
                            TextAnchor::MiddleCenter, kCream);
    CloseButton(w, character, m);
}

// The shop: the purse and Close in the title's row, the line that answers a tap under it, and a
// card for each item of the shop, three a row: its name, what it does, and its Buy control.
void BuildShopPage(World& w, const Ref<IngameMenu>& m, GameObject& journey, Window& shop, Vec2 size) {
    auto* window = shop.gameObject().AddComponent<ShopWindow>();
    window->recordHolder = &journey;
    window->affordable = Sprite::Load(kGreen);
    window->tooDear = Sprite::Load(kBlue);
    Transform& p = shop.transform();
    window->purse = Label(w, p, "Purse", "Gold: 0", 38, {{0, 1}, {40, -24}, {320, kTouch}, {0, 1}}, TextAnchor::MiddleLeft, kGoldText);
    CloseButton(w, shop, m, {{1, 1}, {-24, -20}, {200, kTouch}, {1, 1}});
    window->message = Label(w, p, "Shop Message", "", 30, {{0.5f, 1}, {0, -130}, {size.x - 80, 38}, {0.5f, 1}},
                            TextAnchor::MiddleCenter, kCream);

    const Vec2 card{360, 240};
    GameObject* cards = ui_kit::Panel(w, p, "Shop Items", {{0.5f, 0}, {0, 28}, {3 * card.x + 2 * 24, 2 * card.y + 16}, {0.5f, 0}});
    auto* grid = cards->AddComponent<ChildGrid>();
    grid->columns = 3;
    grid->cellSize = card;
    grid->spacing = {24, 16};
    const Arcwyn::Maps::ShopCatalogue* catalogue = Arcwyn::Maps::ShopCatalogue::Instance();
    if (!catalogue) return;
    const Ref<ShopWindow> self = window;
    for (const auto& item : catalogue->items) {
        const std::string id = item->id;
        Image* back = Picture(w, cards->transform(), "Item " + id, kSlot, {{0.5f, 0.5f}, {0, 0}, card});
        Transform& c = back->transform();
        Label(w, c, "Item Name " + id, item->name, 32, {{0.5f, 1}, {0, -12}, {card.x - 24, 40}, {0.5f, 1}},
              TextAnchor::MiddleCenter, kGoldText);
        Label(w, c, "Item Description " + id, item->description, hud_kit::kMinText,
              {{0.5f, 1}, {0, -54}, {card.x - 24, 70}, {0.5f, 1}}, TextAnchor::UpperCenter, kCream);
        Button* buy = TextButton(w, c, "Buy " + id, "", kGreen, {{0.5f, 0}, {0, 14}, {260, kTouch}, {0.5f, 0}}, [self, id] {
            if (ShopWindow* s = self.get()) s->Buy(id);
        }, 32);
        window->cards.push_back({id, buy, buy->gameObject().GetComponentInChildren<Text>(true)});
    }
}

// The level select: eight levels a page in two rows, the page buttons and Close under them.
void BuildLevelSelect(World& w, Transform& c, const Ref<IngameMenu>& m, InGameUICreator& creator) {
    const Vec2 size{1040, 560};
    const Vec2 cell{170, 130};
    Window* levelSelect = Panel(w, c, "LevelSelect", "Choose a level", size, 56);
    GameObject* levels = ui_kit::Panel(w, levelSelect->transform(), "Levels", {{0.5f, 0.5f}, {0, 20}, {800, 290}});
    auto* levelGrid = levels->AddComponent<ChildGrid>();
    levelGrid->columns = 4;
    levelGrid->cellSize = cell;
    levelGrid->spacing = {30, 22};
    GameObject* pages = ui_kit::Panel(w, levelSelect->transform(), "Pages", {{0.5f, 0}, {0, 28}, {560, kTouch}, {0.5f, 0}});
    auto* pageRow = pages->AddComponent<ChildGrid>();
    pageRow->columns = 8;
    pageRow->cellSize = {kTouch, kTouch};
    pageRow->spacing = {16, 0};
    CloseButton(w, *levelSelect, m, {{1, 0}, {-40, 28}, {200, kTouch}, {1, 0}});

    creator.GridButtonSelected = ButtonTemplate(w, "Page Current", kGold, {kTouch, kTouch}, Color::White(), 38);
    creator.GridButtonUnSelected = ButtonTemplate(w, "Page", kSlot, {kTouch, kTouch}, Color::White(), 38);
    creator.GridBtnsParent = pages;
    creator.LevelSelect = &levelSelect->gameObject();
    creator.Level = OpenLevelTemplate(w, cell);
    creator.Locked = ButtonTemplate(w, "Locked", kSlot, cell, {0.45f, 0.45f, 0.5f, 0.8f}, 40, Color::Rgb(120, 112, 140));
    creator.LevelsParent = levels;
}

void BuildJourney(World& w) {
    Arcwyn::Sound::MenuMusic();
    BuildMap(w);
    BuildWalker(w);

    GameObject* canvas = ui_kit::Canvas(w, "Canvas");
    Transform& c = canvas->transform();
    Label(w, c, "Journey Title", "Journey", 48, {{0.5f, 1}, {0, -24}, {600, 64}, {0.5f, 1}}, TextAnchor::MiddleCenter,
          kGoldText);
    TextButton(w, c, "Back", "Menu", kBlue, {{0, 1}, {24, -24}, {200, kTouch}, {0, 1}}, [] { LoadScene("Menu"); }, 32);

    // The scene object the level select, the window switch and the record share; the
    // record's handler comes first, so the level select finds the record loaded.
    GameObject* journey = w.CreateObject("Journey");
    journey->AddComponent<CharacterDataHandler>();
    journey->AddComponent<PurchasesHandler>();  // after the record, whose gold it settles against
    auto* menu = journey->AddComponent<IngameMenu>();
    auto* creator = journey->AddComponent<InGameUICreator>();
    const Ref<IngameMenu> m = menu;

    // Main: the three ways on, across the sky above the character.
    GameObject* main = ui_kit::Panel(w, c, "Main", {{0.5f, 0.5f}, {0, 40}, {900, 130}});
    main->AddComponent<CanvasGroup>();
    main->AddComponent<Window>();
    const Vec2 wide{260, kTouch};
    TextButton(w, main->transform(), "ShopButton", "Shop", kBlue, {{0.5f, 0.5f}, {-290, 0}, wide}, [m] {
        if (IngameMenu* x = m.get()) x->Shop();
    }, 36);
    TextButton(w, main->transform(), "CharacterButton", "Character", kBlue, {{0.5f, 0.5f}, {0, 0}, wide}, [m] {
        if (IngameMenu* x = m.get()) x->Character();
    }, 36);
    TextButton(w, main->transform(), "PlayButton", "Play", kGold, {{0.5f, 0.5f}, {290, 0}, wide}, [m] {
        if (IngameMenu* x = m.get()) x->Play();
    }, 40);

    // Shop: what the gold buys. Character window: the player record and what was bought.
    const Vec2 shopSize{1240, 700};
    Window* shop = Panel(w, c, "Shop", "Shop", shopSize, 0);
    BuildShopPage(w, m, *journey, *shop, shopSize);
    Window* character = Panel(w, c, Arcwyn::Constant::Constants::WINDOW, "Character", {960, 580}, 40);
    BuildCharacterPage(w, m, *journey, *character);

    BuildLevelSelect(w, c, m, *creator);
}

}  // namespace

ARCWYN_SCENE("journey", BuildJourney);
