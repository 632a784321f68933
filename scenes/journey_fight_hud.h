#pragma once
// The journey fight's own HUD pieces, wired to its LevelGoal: the goal plate under the cooldown
// icons ("Level 2: defeat 7" over "3 / 7", and on a boss's map "then the boss" under them) and
// the victory panel (the level, its stars, the score and the gold, Next level and Journey).
#include "engine/core/world.h"
#include "engine/ui/text.h"

class LevelGoal;

namespace Arcwyn::UI {
class HandedLayout;
}

namespace journey_fight {

// Built before the fight's panels, which are drawn over it; the goal is wired to it once made.
// It swaps sides with the HUD's other pieces for a left-handed player.
struct GoalPlate {
    engine::Text* caption = nullptr;
    engine::Text* progress = nullptr;
    engine::Text* boss = nullptr;  // only on a boss's map
};
GoalPlate BuildGoalPlate(engine::World& w, engine::Transform& canvas, Arcwyn::UI::HandedLayout& handed, bool withBoss);
void ShowGoalOn(const GoalPlate& plate, LevelGoal& goal);
// Closed when built; the goal opens it at the win.
void BuildVictoryPanel(engine::World& w, engine::Transform& canvas, LevelGoal& goal);

}  // namespace journey_fight
