#pragma once
// The level select of the map journey: one page button per page of eight maps and one level
// button per map. Open levels (the first, and every level after a won one) show their best
// stars and can be chosen; locked ones are dimmed and take no touch. Choosing a level closes
// the window and walks the character to the right edge of the map; its arrival loads the fight
// of that level.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

struct PlayerData;
class IngameMenu;

class InGameUICreator : public engine::ComponentT<InGameUICreator> {
public:
    static constexpr int kPageSize = 8;

    engine::Ref<engine::GameObject> GridButtonUnSelected;
    engine::Ref<engine::GameObject> GridButtonSelected;
    engine::Ref<engine::GameObject> GridBtnsParent;
    engine::Ref<engine::GameObject> LevelSelect;  // held for the scene; no operation reads it
    engine::Ref<engine::GameObject> Locked;
    engine::Ref<engine::GameObject> Level;
    engine::Ref<engine::GameObject> LevelsParent;
    engine::SpritePtr FightSceneSprite;  // held for the scene; no operation reads it
    bool spriteChanged = false;          // the fight scene has been requested
    engine::SpritePtr selectedSprite;
    engine::SpritePtr notSelectedSprite;
    int32_t currentSelectedObject = 0;  // instance id of the current page's button
    std::vector<engine::Ref<engine::GameObject>> btns;
    std::vector<engine::Ref<engine::GameObject>> levels;
    std::shared_ptr<PlayerData> pData;
    engine::Ref<IngameMenu> menu;

    // How many page buttons a catalogue of `maps` maps gets: none for a single page, else one
    // per started page of eight.
    static int PageButtonCount(int maps);

    void OnCreate() override;
    void VisitRefs(engine::RefVisitor& v) override;

private:
    void BuildPageButtons(int maps);
    void BuildLevelButtons(int maps);

    void BtnSelected();
    void BtnNotSelected(engine::GameObject& me);
    void BtnLevelSelect(int i);
    void InGameUICreator_OnMapRight();

    engine::GameObject* FindObjectByID() const;
    int GetPage(const engine::GameObject& clicked) const;
    void HideVisibleElements();
    void ShowPage(int page);

    void AttachSelected(engine::GameObject& button);
    void AttachNotSelected(engine::GameObject& button);
};
