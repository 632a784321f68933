#pragma once
// The viewer's bar: what a player watching a run has in hand (pause, 1×, 2×, 4×, Exit, and the
// time into the run), along the bottom of the screen over the replayed fight.
//
// The bar stands outside the replayed world's state: the state digest leaves it out
// (GameObject::LeaveOutOfStateDigest), it survives scene loads (the run's own loads keep it), it
// takes its instance ids from a range of its own (kFirstInstanceId) so the run's objects get the
// ids they had, and its canvas group does not block pointer rays, so the run's recorded touches
// pass it as if it were not there. The viewer (app/run_viewer.h) answers the player's own touches on it with
// ControlAt.
#include <string>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace viewer_bar {

enum class Control { None, Pause, Speed1, Speed2, Speed4, Exit };

struct Bar {
    engine::GameObject* root = nullptr;
    engine::CanvasGroup* group = nullptr;  // its alpha shows and hides it
    engine::Text* pauseLabel = nullptr;  // "Pause" / "Play"
    engine::Text* clock = nullptr;       // "0:42 / 3:10", "The end", ...
    engine::GameObject* pause = nullptr;
    engine::GameObject* speed[3] = {};   // 1×, 2×, 4×
    engine::GameObject* exit = nullptr;
};

// Far above any id a run gives out (ids rise by a few hundred a second of play).
inline constexpr int32_t kFirstInstanceId = 2'000'000'000;

// Builds the bar in `world` (outside a frame). The world's next instance id is as before.
Bar Build(engine::World& world);
// The control under a point of the screen (pixels from the bottom-left), else None.
Control ControlAt(const Bar& bar, engine::Vec2 point);
// Shows the speed chosen (1, 2 or 4) and whether the run is paused.
void ShowState(const Bar& bar, int speed, bool paused);
// How much of the bar shows (0: hidden, 1: whole): it steps aside while the run plays untouched.
void Show(const Bar& bar, float alpha);

}  // namespace viewer_bar
