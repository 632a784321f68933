/*
 * Builds the goal plate and the victory panel and hands their texts, button and window to
 * LevelGoal, which fills and opens them during the fight. The plate is built first and returned as
 * loose pointers, because the goal does not exist yet; ShowGoalOn connects them later. The victory
 * panel needs a live goal from the start, since it writes straight into its fields.
 */
#include "scenes/journey_fight_hud.h"

#include <string>

#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/journey/child_grid.h"
#include "modes/journey/level_goal.h"
#include "scenes/hud_kit.h"
#include "scenes/ui_kit.h"
#include "ui/handed_layout.h"

using namespace engine;
using hud_kit::kCream;
using hud_kit::kGold;
using hud_kit::kTouch;
using ui_kit::Label;

namespace journey_fight {

GoalPlate BuildGoalPlate(World& w, Transform& canvas, Arcwyn::UI::HandedLayout& handed, bool withBoss) {
    constexpr float kBossLine = 38;
    // The progress text ends 94 units below the top. With a boss the plate is 138 high and the
    // boss line, 38 high and 6 above the bottom, starts at that same 94, so changing one size
    // means changing the others.
    const Vec2 size{300, withBoss ? 100 + kBossLine : 100};
    // Under the cooldown icons, so the player's own state reads down one edge.
    Image* plate = hud_kit::Plate(w, canvas, "Goal Plate", {{0, 1}, {24, -214}, size, {0, 1}});
    // Only the plate is registered; its labels are children and move with it.
    handed.Add(*plate->gameObject().GetComponent<RectTransform>());
    Transform& p = plate->transform();
    GoalPlate texts;
    texts.caption = Label(w, p, "Goal Caption", "", hud_kit::kMinText, {{0.5f, 1}, {0, -6}, {284, 40}, {0.5f, 1}},
                          TextAnchor::MiddleCenter, kCream);
    texts.progress = Label(w, p, "Goal", "", 40, {{0.5f, 1}, {0, -44}, {284, 50}, {0.5f, 1}}, TextAnchor::MiddleCenter, kGold);
    if (withBoss)
        texts.boss = Label(w, p, "Goal Boss", "", hud_kit::kMinText, {{0.5f, 0}, {0, 6}, {284, kBossLine}, {0.5f, 0}},
                           TextAnchor::MiddleCenter, kCream);
    return texts;
}

// The boss pointer stays null when the plate was built without a boss line.
void ShowGoalOn(const GoalPlate& plate, LevelGoal& goal) {
    goal.goalCaption = plate.caption;
    goal.goalText = plate.progress;
    goal.goalBoss = plate.boss;
}

void BuildVictoryPanel(World& w, Transform& canvas, LevelGoal& goal) {
    Window* window = hud_kit::Panel(w, canvas, "Victory", {860, 620});
    Transform& p = window->transform();
    Label(w, p, "Victory Title", "Victory!", 60, {{0.5f, 1}, {0, -40}, {700, 76}, {0.5f, 1}}, TextAnchor::MiddleCenter, kGold);
    goal.victoryLevel = Label(w, p, "Victory Level", "", 34, {{0.5f, 1}, {0, -120}, {760, 46}, {0.5f, 1}},
                              TextAnchor::MiddleCenter, kCream);
    // Offsets run from the middle star: i = 0, 1, 2 gives x = -140, 0, 140. Another star count
    // would leave the row off centre.
    for (int i = 0; i < Arcwyn::Maps::kMaxStars; ++i)
        goal.victoryStars[static_cast<size_t>(i)] =
            Label(w, p, "Victory Star " + std::to_string(i + 1), "\u2605", 120,
                  {{0.5f, 0.5f}, {static_cast<float>(i - 1) * 140.0f, 56}, {130, 130}}, TextAnchor::MiddleCenter, kGold);
    goal.victoryScore = Label(w, p, "Victory Score", "", 34, {{0.5f, 0.5f}, {0, -40}, {760, 46}}, TextAnchor::MiddleCenter, kCream);
    goal.victoryGold = Label(w, p, "Victory Gold", "", 34, {{0.5f, 0.5f}, {0, -104}, {760, 84}}, TextAnchor::UpperCenter, kGold);

    // The buttons share a row that centres whichever are shown (no Next level after the last).
    GameObject* row = ui_kit::Panel(w, p, "Victory Buttons", {{0.5f, 0}, {0, 36}, {760, kTouch}, {0.5f, 0}});
    auto* grid = row->AddComponent<ChildGrid>();
    grid->columns = 2;
    grid->cellSize = {300, kTouch};
    grid->spacing = {40, 0};
    // The buttons hold a Ref, not a raw pointer, so a press after the goal is gone does nothing.
    const Ref<LevelGoal> self = &goal;
    Button* next = hud_kit::Button(w, row->transform(), "NextLevel", "Next level", "button_green", {{0.5f, 0.5f}, {-170, 0}, {300, kTouch}},
                                   [self] {
                                       if (LevelGoal* g = self.get()) g->NextLevel();
                                   }, 34);
    hud_kit::Button(w, row->transform(), "Journey", "Journey", "button_blue", {{0.5f, 0.5f}, {170, 0}, {300, kTouch}}, [self] {
        if (LevelGoal* g = self.get()) g->BackToJourney();
    }, 34);
    goal.nextLevelButton = &next->gameObject();
    goal.victoryPanel = window;
}

}  // namespace journey_fight
