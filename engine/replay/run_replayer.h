#pragma once
// Plays a recording (run_script.h) into a world: its input at the recorded frames, the clock
// seeds in their order, the screen sizes and application pauses at the frames they came, and,
// for a recording that begins at a scene load, the clock and generators as they stood then.
// Each recorded check is compared with the world's digest at the end of its frame; the first
// frame that differs is logged and reported on the exit line as "replay_diverged_at".
//
// Seed the run first (Random::Seed with the recording's seed, unless another was asked for),
// then create the replayer (which puts in force the screen the scene was built for), then load
// scene(). Recorded application pauses reach the world as the run had them
// (World::DeliverApplicationPause), whatever the platform's own pauses do meanwhile.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/replay/run_script.h"

namespace engine {

class World;

class RunReplayer {
public:
    RunReplayer(World& world, RunScript script);
    ~RunReplayer();
    RunReplayer(const RunReplayer&) = delete;
    RunReplayer& operator=(const RunReplayer&) = delete;

    // The scene the recording starts in (empty when it names none).
    const std::string& scene() const;
    // The frames still to play after the start: its length less the frame it begins at.
    std::optional<uint64_t> framesToPlay() const;
    uint64_t checksMatched() const;
    // 0 while every check matched.
    uint64_t divergedAt() const;

private:
    struct Hooks;
    std::shared_ptr<Hooks> hooks_;
};

}  // namespace engine
