#include "engine/replay/run_replayer.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/core/run_report.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/replay/frame_hooks.h"
#include "engine/render/screen.h"
#include "engine/replay/world_digest.h"

namespace engine {

struct RunReplayer::Hooks {
    World* world = nullptr;  // null once the replayer is gone
    RunScript script;
    size_t nextScreen = 0, nextPause = 0, nextFocus = 0, nextCheck = 0, nextLoad = 0;
    uint64_t matched = 0, diverged = 0;

    // The screen sizes recorded up to frame `f`, the latest in force.
    void ApplyScreens(uint64_t f) {
        for (; nextScreen < script.screens.size() && script.screens[nextScreen].frame <= f; ++nextScreen) {
            const auto& s = script.screens[nextScreen];
            Screen::SetSize(s.width, s.height);
            Screen::SetDpi(s.dpi);
        }
    }

    void Begin() {
        const uint64_t f = world->time().frameCount + 1;
        ApplyScreens(f);
        for (; nextPause < script.pauses.size() && script.pauses[nextPause].frame <= f; ++nextPause)
            world->DeliverApplicationPause(script.pauses[nextPause].paused);
        for (; nextFocus < script.focuses.size() && script.focuses[nextFocus].frame <= f; ++nextFocus)
            world->DeliverApplicationFocus(script.focuses[nextFocus].focused);
    }

    // A load waits for the frame the run loaded that scene at (it may have waited there for the
    // scene's files); a load the recording does not have next goes ahead (the run went its own way).
    bool MayLoad(const std::string& scene) const {
        const auto& loads = script.loads;
        if (nextLoad >= loads.size() || loads[nextLoad].scene != scene) return true;
        return loads[nextLoad].frame <= world->time().frameCount;
    }
    void Loaded(const std::string& scene) {
        if (nextLoad < script.loads.size() && script.loads[nextLoad].scene == scene) ++nextLoad;
    }

    void End() {
        const uint64_t f = world->time().frameCount;
        for (; nextCheck < script.checks.size() && script.checks[nextCheck].frame <= f; ++nextCheck) {
            const auto& check = script.checks[nextCheck];
            // A check of another frame, or one after the first divergence, is passed over but
            // still moves the cursor on.
            if (check.frame != f || diverged) continue;
            const std::string digest = WorldDigest(*world);
            if (digest == check.digest) {
                ++matched;
                continue;
            }
            // Doubles as the flag: frames that end are numbered from 1, so 0 can mean none.
            diverged = f;
            Log("replay: the run went its own way at frame " + std::to_string(f) + " (state " + digest +
                ", the recording has " + check.digest + ")");
            RunReport::Set("replay_diverged_at", f);
        }
    }
};

RunReplayer::RunReplayer(World& world, RunScript script) : hooks_(std::make_shared<Hooks>()) {
    hooks_->world = &world;
    hooks_->script = std::move(script);
    RunScript& s = hooks_->script;
    if (s.anchor) ApplyAnchor(*s.anchor, world.time());
    // The scene is built for the screen it had: the size recorded with its load is in force
    // before the scene is loaded.
    hooks_->ApplyScreens(s.anchor ? s.anchor->frame : 0);
    Random::QueueReplaySeeds(std::move(s.clockSeeds));
    WallClock::QueueReplayDates(std::move(s.dates));
    Input::Script().Append(s.input);
    HookFrameEnds(world, hooks_);
    const auto live = LiveHooks(hooks_);
    world.AddSceneGate([live](const std::string& scene) {
        const Hooks* h = live();
        return !h || h->MayLoad(scene);
    });
    world.AddSceneLoadHook([live](const std::string& scene) {
        if (Hooks* h = live()) h->Loaded(scene);
    });
}

RunReplayer::~RunReplayer() {
    // A run that stops early matches fewer checks than the recording has, such as 3 of 5.
    if (!hooks_->diverged && !hooks_->script.checks.empty())
        Log("replay: " + std::to_string(hooks_->matched) + " of " + std::to_string(hooks_->script.checks.size()) +
            " checks matched");
    hooks_->world = nullptr;
}

const std::string& RunReplayer::scene() const { return hooks_->script.scene; }

std::optional<uint64_t> RunReplayer::framesToPlay() const {
    const RunScript& s = hooks_->script;
    if (!s.frames) return std::nullopt;
    const uint64_t start = s.anchor ? s.anchor->frame : 0;
    // A length of 500 with an anchor at frame 420 leaves 80; a length below the anchor gives 0,
    // where the unsigned subtraction would wrap.
    return *s.frames > start ? *s.frames - start : 0;
}

uint64_t RunReplayer::checksMatched() const { return hooks_->matched; }
uint64_t RunReplayer::divergedAt() const { return hooks_->diverged; }

}  // namespace engine
