#pragma once
// Asking to watch a run: the Leaderboard screen's Watch (a verified run downloaded from the
// server) and the game-over panel's Watch (the fight just played, from its own recording) ask;
// the app takes the request after the frame and plays the run as a viewer (app/run_viewer.h).
// A program without a viewer (the verifier, a replay) never takes it: asking changes nothing
// in the world, so a recording that holds a Watch press plays the same everywhere.
#include <optional>
#include <string>

namespace Runs {

struct RunToWatch {
    std::string recording;  // the --input format, from a scene load
    std::string matchId;
    // Watching the fight that is being played: the viewer comes back to it where it was left
    // (the game-over panel). Otherwise it comes back to the scene it was asked from.
    bool theFightJustPlayed = false;
};

// The latest request wins; one made while a run is watched is dropped.
void RequestWatch(RunToWatch run);
// Asks to watch the fight being played, from its recording up to this frame (the game-over
// panel's Watch). False when the fight has no recording (it outgrew the cap, or this is a replay).
bool RequestWatchOfThisFight(const std::string& matchId);
std::optional<RunToWatch> TakeWatchRequest();

// Set by the viewer while it plays a run (the Watch controls of the replayed world ask nothing).
void SetWatching(bool watching);
bool Watching();

}  // namespace Runs
