// "journey": the map journey. The character stands on the map under four windows: the main
// window opens the shop, the character window and the level select; choosing the playable
// level walks the character to the right edge, and its arrival loads "ingamefight".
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
#include "scenes/survival_characters.h"
#include "scenes/survival_sprites.h"
#include "scenes/survival_stage.h"
#include "scenes/ui_kit.h"
#include "services/player_data/character_data_handler.h"

using namespace engine;
using ui_kit::Label;
using ui_kit::Layout;
using ui_kit::Picture;
using ui_kit::TextButton;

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

// A closed panel of the widget pack with a title.
Window* Panel(World& w, Transform& canvas, const std::string& name, const std::string& title, Vec2 size) {
    GameObject* panel = ui_kit::Panel(w, canvas, name, {{0.5f, 0.5f}, {0, -12}, size});  // under the title
    panel->AddComponent<CanvasGroup>();
    Picture(w, panel->transform(), name + " Frame", kPanel, {{0.5f, 0.5f}, {0, 0}, size});
    Label(w, panel->transform(), name + " Title", title, 44, {{0.5f, 1}, {0, -40}, {size.x - 80, 60}, {0.5f, 1}},
          TextAnchor::MiddleCenter, kGoldText);
    auto* window = panel->AddComponent<Window>();
    panel->SetActive(false);
    return window;
}

// Every window but Main closes back to Main.
void CloseButton(World& w, Window& window, const Ref<IngameMenu>& menu) {
    const Ref<Window> self = &window;
    TextButton(w, window.transform(), "Close", "Close", kBlue, {{0.5f, 0}, {0, 40}, {220, 64}, {0.5f, 0}}, [menu, self] {
        IngameMenu* m = menu.get();
        Window* own = self.get();
        if (m && own) m->GlobalClose(*own);
    }, 26);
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

void BuildJourney(World& w) {
    Arcwyn::Sound::MenuMusic();
    BuildMap(w);
    BuildWalker(w);

    GameObject* canvas = ui_kit::Canvas(w, "Canvas");
    Transform& c = canvas->transform();
    Label(w, c, "Journey Title", "Journey", 48, {{0.5f, 1}, {0, -24}, {600, 64}, {0.5f, 1}}, TextAnchor::MiddleCenter,
          kGoldText);
    TextButton(w, c, "Back", "Menu", kBlue, {{0, 1}, {24, -24}, {170, 64}, {0, 1}}, [] { LoadScene("Menu"); }, 26);

    // The scene object the level select, the window switch and the record share; the
    // record's handler comes first, so the level select finds the record loaded.
    GameObject* journey = w.CreateObject("Journey");
    journey->AddComponent<CharacterDataHandler>();
    auto* menu = journey->AddComponent<IngameMenu>();
    auto* creator = journey->AddComponent<InGameUICreator>();
    const Ref<IngameMenu> m = menu;

    // Main: the three ways on, across the sky above the character.
    GameObject* main = ui_kit::Panel(w, c, "Main", {{0.5f, 0.5f}, {0, 40}, {900, 110}});
    main->AddComponent<CanvasGroup>();
    main->AddComponent<Window>();
    const Vec2 wide{260, 86};
    TextButton(w, main->transform(), "ShopButton", "Shop", kBlue, {{0.5f, 0.5f}, {-290, 0}, wide}, [m] {
        if (IngameMenu* x = m.get()) x->Shop();
    });
    TextButton(w, main->transform(), "CharacterButton", "Character", kBlue, {{0.5f, 0.5f}, {0, 0}, wide}, [m] {
        if (IngameMenu* x = m.get()) x->Character();
    });
    TextButton(w, main->transform(), "PlayButton", "Play", kGold, {{0.5f, 0.5f}, {290, 0}, wide}, [m] {
        if (IngameMenu* x = m.get()) x->Play();
    }, 38);

    // Shop: the purse; the shop sells nothing yet.
    const Vec2 small{640, 420};
    Window* shop = Panel(w, c, "Shop", "Shop", small);
    Text* purse = Label(w, shop->transform(), "Purse", "Gold: 0", 32, {{0.5f, 0.5f}, {0, 40}, {560, 50}});
    Label(w, shop->transform(), "Shop Note", "The merchant has nothing for sale today.", 26,
          {{0.5f, 0.5f}, {0, -20}, {560, 40}}, TextAnchor::MiddleCenter, kCream);
    CloseButton(w, *shop, m);

    // Character window: the player record.
    Window* character = Panel(w, c, Arcwyn::Constant::Constants::WINDOW, "Character", small);
    auto* view = character->gameObject().AddComponent<JourneyRecordView>();
    view->recordHolder = journey;
    view->levelText = Label(w, character->transform(), "Record Level", "", 32, {{0.5f, 0.5f}, {0, 60}, {560, 46}});
    view->moneyText = Label(w, character->transform(), "Record Gold", "", 32, {{0.5f, 0.5f}, {0, 10}, {560, 46}});
    view->finishedText = Label(w, character->transform(), "Record Finished", "", 32, {{0.5f, 0.5f}, {0, -40}, {560, 46}});
    CloseButton(w, *character, m);
    auto* purseView = shop->gameObject().AddComponent<JourneyRecordView>();
    purseView->recordHolder = journey;
    purseView->moneyText = purse;

    // Level select: eight levels a page, page buttons under them.
    const Vec2 large{960, 560};
    Window* levelSelect = Panel(w, c, "LevelSelect", "Choose a level", large);
    GameObject* levels = ui_kit::Panel(w, levelSelect->transform(), "Levels", {{0.5f, 0.5f}, {0, 40}, {800, 260}});
    auto* levelGrid = levels->AddComponent<ChildGrid>();
    levelGrid->columns = 4;
    levelGrid->cellSize = {150, 110};
    levelGrid->spacing = {30, 24};
    GameObject* pages = ui_kit::Panel(w, levelSelect->transform(), "Pages", {{0.5f, 0}, {0, 130}, {800, 64}, {0.5f, 0}});
    auto* pageRow = pages->AddComponent<ChildGrid>();
    pageRow->columns = 8;
    pageRow->cellSize = {64, 64};
    pageRow->spacing = {14, 0};
    CloseButton(w, *levelSelect, m);

    creator->GridButtonSelected = ButtonTemplate(w, "Page Current", kGold, {64, 64}, Color::White(), 28);
    creator->GridButtonUnSelected = ButtonTemplate(w, "Page", kSlot, {64, 64}, Color::White(), 28);
    creator->GridBtnsParent = pages;
    creator->LevelSelect = &levelSelect->gameObject();
    creator->Level = ButtonTemplate(w, "Level", kGreen, {150, 110}, Color::White(), 44);
    creator->Locked = ButtonTemplate(w, "Locked", kSlot, {150, 110}, {0.55f, 0.55f, 0.6f, 1}, 36, Color::Rgb(140, 130, 160));
    creator->LevelsParent = levels;
}

}  // namespace

ARCWYN_SCENE("journey", BuildJourney);
