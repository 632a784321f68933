#pragma once
// The recording of the fight being played, from its scene load, kept whole however long it runs
// (up to a cap): what travels with a score to the leaderboard, so that the server can play it
// again, and what the game-over panel's Watch plays. A sink of the run's recorder (the app adds
// it); the black box beside it keeps only the latest 4 MiB of the run.
//
// A fight begins at the load of one of kFightScenes and ends at the next scene load. Its
// recording is the --input format (engine/replay/run_script.h): the load line with the clock,
// generators and carried state of the moment, then what the recorder writes: the run's seed, the
// game's version, the data folder's files the fight reads (the preferences, the learned
// drawings), the screen size the scene is built for, the fight's input, clock seeds and checks.
// A fight that outgrows the cap is dropped (kept(): false) and its score goes without a run.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/replay/run_recorder.h"

namespace Runs {

class FightRecording : public engine::RecordingSink {
public:
    // A busy two-hour fight (the autoplay bot draws in almost every frame) takes 16.3 MiB (4.7 MiB
    // gzip-compressed): twice that is kept, which the server takes (--max-run-bytes, 32 MiB).
    static constexpr size_t kDefaultMaxBytes = 32u << 20;
    static constexpr const char* kFightScenes[] = {"survival"};

    // The first recording made is the process's (Current()) while it lives.
    explicit FightRecording(size_t maxBytes = kDefaultMaxBytes);
    ~FightRecording() override;
    FightRecording(const FightRecording&) = delete;
    FightRecording& operator=(const FightRecording&) = delete;

    // The process's fight recording: the app's, or null (a replay, a test without one).
    static FightRecording* Current();

    void Line(const std::string& line) override;
    void Start(const std::string& line) override;

    // A fight is being kept: its scene is loaded and it fits within the cap.
    bool kept() const { return !scene_.empty() && !overflowed_; }
    // The fight's scene load counted among the process's loads (World::sceneGeneration), so
    // that a caller can tell the fight it sees is this one; 0 while none is kept.
    uint64_t generation() const { return kept() ? generation_ : 0; }
    const std::string& scene() const { return scene_; }
    // The fight goes on in another scene load of the same scene: the viewer played it again up to
    // where the player left it (app/run_viewer.h), and it is still this fight.
    void Rebind(uint64_t generation) {
        if (kept()) generation_ = generation;
    }
    size_t bytes() const { return lines_.size(); }
    size_t maxBytes() const { return maxBytes_; }

    // The recording of the fight up to the end of frame `lastFrame` (the frame that is running,
    // whose input is in), closed by its length. Checks after `checksUntil` are left out: the
    // state they saw may hold a leaderboard answer, which arrives at a frame of the network's
    // choosing and is not part of the recording. Nothing while no fight is kept.
    std::optional<std::string> Snapshot(uint64_t lastFrame, uint64_t checksUntil = UINT64_MAX) const;

private:
    void Begin(const std::string& scene, const std::string& loadLine);
    void Drop();

    size_t maxBytes_;
    std::string scene_;      // empty between fights
    std::string lines_;      // the fight's lines, newline-terminated
    uint64_t generation_ = 0;
    bool overflowed_ = false;
};

// The scene named by a line a recording can start at ("scene NAME" or "frame N load NAME ..."),
// else empty.
std::string SceneOfStartLine(const std::string& line);

}  // namespace Runs
