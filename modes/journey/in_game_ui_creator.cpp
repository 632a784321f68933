/*
 * Builds the level select once, from the map catalogue and the player record, and then reacts to
 * clicks. The lists btns and levels are filled in page and map order, and their indices carry
 * meaning: a page button's index is its page, a level button's index is the level number minus
 * one. Clicking another page button swaps sprites and click handlers between it and the current
 * one, then changes which level buttons are active. Choosing a level starts the character's run,
 * and the run's OnMapRight event loads the fight scene.
 */
#include "modes/journey/in_game_ui_creator.h"

#include <string>

#include "characters/movement/player_movement.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/journey/ingame_menu.h"
#include "modes/journey/journey_progress.h"
#include "modes/journey/level_choice.h"
#include "modes/journey/map_database.h"
#include "services/player_data/character_data_handler.h"

using engine::Button;
using engine::GameObject;
using engine::Image;

namespace {

engine::SpritePtr SpriteOf(const engine::Ref<GameObject>& object) {
    const GameObject* o = object.get();
    const Image* image = o ? o->GetComponent<Image>() : nullptr;
    return image ? image->sprite : nullptr;
}

void SetSprite(GameObject& button, const engine::SpritePtr& sprite) {
    if (Image* image = button.GetComponent<Image>()) image->sprite = sprite;
}

// Clones show their page or level number in their caption, and a level its stars, when the
// template has them (the window holding them may still be closed, so inactive texts count).
engine::Text* ChildText(GameObject& button, const char* name) {
    engine::Transform* child = button.transform().Find(name);
    return child ? child->gameObject().GetComponent<engine::Text>() : nullptr;
}

void Caption(GameObject& button, int number) {
    if (engine::Text* text = ChildText(button, "Caption")) text->text = std::to_string(number);
}

void ShowStars(GameObject& button, int stars) {
    engine::Text* text = ChildText(button, "Stars");
    if (!text) return;
    text->text.clear();
    // Writes kMaxStars marks whatever the count, so two stars give two filled marks and a hollow
    // one.
    for (int i = 0; i < Arcwyn::Maps::kMaxStars; ++i) text->text += i < stars ? "\u2605" : "\u2606";  // ★ earned, ☆ not yet
}

}  // namespace

int InGameUICreator::PageButtonCount(int maps) {
    if (maps <= kPageSize) return 0;
    // Rounds up to whole pages: 9 maps give (9 + 7) / 8 = 2 buttons, while 8 maps have already
    // returned 0 above.
    return (maps + kPageSize - 1) / kPageSize;
}

void InGameUICreator::VisitRefs(engine::RefVisitor& v) {
    v(GridButtonUnSelected);
    v(GridButtonSelected);
    v(GridBtnsParent);
    v(LevelSelect);
    v(Locked);
    v(Level);
    v(LevelsParent);
    for (auto& b : btns) v(b);
    for (auto& l : levels) v(l);
    v(menu);
}

void InGameUICreator::OnCreate() {
    spriteChanged = false;
    // The two sprites are taken from the button templates here because BtnNotSelected later
    // repaints the clones with them.
    selectedSprite = SpriteOf(GridButtonSelected);
    notSelectedSprite = SpriteOf(GridButtonUnSelected);
    menu = gameObject().GetComponent<IngameMenu>();
    if (const CharacterDataHandler* handler = gameObject().GetComponent<CharacterDataHandler>()) pData = handler->PData();
    if (!pData) pData = std::make_shared<PlayerData>();  // no handler on the object: play with a fresh record
    // BuildLevelButtons dereferences pData, so the record has to exist before the buttons are
    // built.
    if (!pData->levels) pData->levels.emplace();

    const auto* catalogue = Arcwyn::Maps::Database::MapDatabase::Instance();
    if (!catalogue) engine::Log("level select: the map catalogue is missing; no levels to show");
    // Without a catalogue the count is 0, so both build steps run through and create nothing.
    const int maps = catalogue ? static_cast<int>(catalogue->maps.size()) : 0;
    BuildPageButtons(maps);
    BuildLevelButtons(maps);
}

void InGameUICreator::BuildPageButtons(int maps) {
    GameObject* parent = GridBtnsParent.get();
    const int count = PageButtonCount(maps);
    for (int page = 0; page < count; ++page) {
        const engine::Ref<GameObject>& original = page == 0 ? GridButtonSelected : GridButtonUnSelected;
        // Stopping at a missing template, instead of skipping it, keeps each index in btns equal
        // to its page number.
        if (!original || !parent) return;
        GameObject* button = world().Instantiate(*original, &parent->transform());
        Caption(*button, page + 1);
        btns.emplace_back(button);
        if (page == 0) {
            AttachSelected(*button);
            // Page 0 starts as the current one; its id lets the first click on another page find
            // this button and turn it back.
            currentSelectedObject = button->GetInstanceID();
        } else {
            AttachNotSelected(*button);
        }
    }
}

void InGameUICreator::BuildLevelButtons(int maps) {
    GameObject* parent = LevelsParent.get();
    if (!parent) return;
    for (int i = 0; i < maps; ++i) {
        const int number = i + 1;
        const bool open = Arcwyn::Maps::IsOpen(*pData, number);
        const engine::Ref<GameObject>& original = open ? Level : Locked;
        // Stops here for the same reason as the page buttons: a skipped map would shift the later
        // entries, and ShowPage would open the wrong levels.
        if (!original) return;
        GameObject* button = world().Instantiate(*original, &parent->transform());
        Caption(*button, number);
        levels.emplace_back(button);
        if (Button* b = button->GetComponent<Button>()) {
            if (open) {
                ShowStars(*button, Arcwyn::Maps::BestStars(*pData, number));
                // The listener holds a Ref and tests it on each click, so it does nothing once the
                // reference has become empty.
                const engine::Ref<InGameUICreator> self(this);
                b->onClick.AddListener([self, i] {
                    if (InGameUICreator* creator = self.get()) creator->BtnLevelSelect(i);
                });
            } else {
                // A locked button also gets no listener, so BtnLevelSelect is reached through open
                // levels alone.
                b->interactable = false;
            }
        }
        // Page 0 is the one shown at first, so buttons from index 8 on start hidden until ShowPage
        // turns them on.
        if (i >= kPageSize) button->SetActive(false);
    }
}

void InGameUICreator::AttachSelected(GameObject& button) {
    Button* b = button.GetComponent<Button>();
    if (!b) return;
    // The old handler must go first: a button changes role with each page switch, and without this
    // a click would run the handlers of both roles.
    b->onClick.RemoveAllListeners();
    const engine::Ref<InGameUICreator> self(this);
    b->onClick.AddListener([self] {
        if (InGameUICreator* creator = self.get()) creator->BtnSelected();
    });
}

// The counterpart of AttachSelected. Its handler also needs to know which button was clicked, so
// it captures a reference to the button and passes it on.
void InGameUICreator::AttachNotSelected(GameObject& button) {
    Button* b = button.GetComponent<Button>();
    if (!b) return;
    b->onClick.RemoveAllListeners();
    const engine::Ref<InGameUICreator> self(this);
    const engine::Ref<GameObject> me(&button);
    b->onClick.AddListener([self, me] {
        InGameUICreator* creator = self.get();
        GameObject* clicked = me.get();
        if (creator && clicked) creator->BtnNotSelected(*clicked);
    });
}

void InGameUICreator::BtnSelected() { engine::Log("asdsa btn selceted"); }

void InGameUICreator::BtnNotSelected(GameObject& me) {
    engine::Log("asdsa btn NOT selceted");
    SetSprite(me, selectedSprite);
    AttachSelected(me);
    // The previous button is looked up while currentSelectedObject still holds its id. If the id
    // were updated first, the look-up would find the clicked button and undo its selection.
    if (GameObject* previous = FindObjectByID()) {
        SetSprite(*previous, notSelectedSprite);
        AttachNotSelected(*previous);
    }
    // Hiding everything first means ShowPage needs no knowledge of the page that was open before.
    HideVisibleElements();
    ShowPage(GetPage(me));
    currentSelectedObject = me.GetInstanceID();
}

void InGameUICreator::BtnLevelSelect(int i) {
    engine::Log("level selected");
    // Level numbers start at 1 while the button index starts at 0, so the first button chooses
    // level 1.
    Arcwyn::Maps::ChooseLevel(i + 1);
    if (IngameMenu* m = menu.get())
        if (engine::Window* window = m->WLevelSelect.get()) window->Close();

    GameObject* player = world().FindWithTag("Player");
    auto* movement = player ? player->GetComponent<Arcwyn::Characters::PlayerMovement>() : nullptr;
    if (!movement) {
        engine::Log("level select: no walking character tagged Player in this scene");
        return;
    }
    movement->StartRun();
    const engine::Ref<InGameUICreator> self(this);
    movement->OnMapRight.Subscribe([self] {
        if (InGameUICreator* creator = self.get()) creator->InGameUICreator_OnMapRight();
    });
}

void InGameUICreator::InGameUICreator_OnMapRight() {
    // OnMapRight may fire again after the scene was requested; the flag lets just the first
    // arrival load it.
    if (spriteChanged) return;
    world().LoadScene(Arcwyn::Maps::kFightScene);
    spriteChanged = true;
}

// Gives null when no live button has the stored id, and BtnNotSelected then has no previous button
// to restore.
GameObject* InGameUICreator::FindObjectByID() const {
    for (const auto& b : btns)
        if (GameObject* button = b.get(); button && button->GetInstanceID() == currentSelectedObject) return button;
    return nullptr;
}

int InGameUICreator::GetPage(const GameObject& clicked) const {
    for (size_t i = 0; i < btns.size(); ++i)
        if (const GameObject* b = btns[i].get(); b && b->GetInstanceID() == clicked.GetInstanceID()) return static_cast<int>(i);
    return 1;
}

void InGameUICreator::HideVisibleElements() {
    for (const auto& l : levels)
        if (GameObject* level = l.get()) level->SetActive(false);
}

void InGameUICreator::ShowPage(int page) {
    const int from = kPageSize * page;
    int to = from + kPageSize;
    const int dif = to - static_cast<int>(levels.size());
    engine::Log("dif: " + std::to_string(dif));
    // Cuts a short last page to the list's end: with 10 levels, page 1 runs from 8 to 16, dif is
    // 6, and to becomes 10, so indices 8 and 9 are shown.
    if (dif > 0) to -= dif;
    engine::Log("from" + std::to_string(from) + "to:" + std::to_string(to));
    for (int i = from; i < to; ++i)
        if (GameObject* level = levels[static_cast<size_t>(i)].get()) level->SetActive(true);
}
