#pragma once
// The viewer: plays a recorded run in the game as it was played, with its sound, for a player
// who watches (a verified run from the Leaderboard screen, or the fight just played from the
// game-over panel). No input reaches the run but its own: the player's touches and keys go to
// the viewer's bar (scenes/viewer_bar.h: pause, 1×, 2×, 4×, Exit; Escape or the phone's Back
// exits). The run is never sent again: it plays with the network off.
//
// It plays in the game's own world, which it empties first, with the clock, generators and
// state the recording's scene load carries, in a data folder of its own (the run's settings and
// drawings go there, never into the player's), exactly as the verifier plays it: the state
// digest at its end is the verifier's, and the exit line reports it as "watched".
//
// Coming back: from the Leaderboard, the screen is loaded again with the session's clock and
// generators as they were; from the game-over panel the run played is the fight itself up to
// the Watch, so the fight is back where it was (the rest of it played at once, unseen, when the
// player leaves early) and goes on, still recorded.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/input/input_event.h"
#include "services/runs/watch_request.h"

namespace engine {
class Presentation;
}

class RunViewer {
public:
    // `pauseRecording(true)` takes the run's recorder sinks off while a run is watched and
    // `(false)` puts them back.
    RunViewer(engine::World& world, engine::Presentation& presentation, std::function<void(bool)> pauseRecording);
    ~RunViewer();
    RunViewer(const RunViewer&) = delete;
    RunViewer& operator=(const RunViewer&) = delete;

    bool active() const;
    // Between frames: starts watching. False, logged, when the recording cannot be played.
    bool Start(Runs::RunToWatch run);
    // One frame of the screen while active: the player's touches on the bar, then the run's
    // frames at the chosen speed (none while paused or at its end), the last one drawn when the
    // presentation's backend draws.
    void Frame();

    // Frames of the run a frame of the screen plays at once on the way back to a fight.
    static constexpr int kCatchUpFrames = 3000;

private:
    struct Session;
    void Report();
    void Finish();
    void BackToTheScreen();
    void BackToTheFight();
    void LeaveTheViewerFolder();
    engine::World& world_;
    engine::Presentation& presentation_;
    std::function<void(bool)> pauseRecording_;
    std::unique_ptr<Session> session_;
};
