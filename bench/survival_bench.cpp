// The survival fight as the autoplay bot plays it, one core, headless: how many seconds of
// game time one second of wall time simulates (counter "game_s_per_wall_s"; the goal is 200),
// without and with sound (the goal for sound: under 2% more time a frame), and recorded as every
// run is, into the black box (the goal: under 10% more time a headless frame, a few microseconds;
// a drawn frame costs milliseconds).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/platform/audio.h"
#include "engine/platform/data_folder.h"
#include "engine/replay/black_box.h"
#include "engine/replay/run_recorder.h"
#include "engine/ui/presentation.h"
#include "scenes/survival_autoplay.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void StepSeconds(engine::World& world, int seconds) {
    for (int i = 0; i < seconds * 60; ++i) world.Step(kFrame);
}

enum class With { Nothing, Sound, Recorder };

// Each iteration plays one game second; state.range(0) seconds are played before timing starts.
// With sound the mixer runs on SDL's dummy driver (it mixes on its own thread, as a device
// would) and every cue of the fight reaches it: the difference from the plain run is what
// audio costs a frame. With the recorder the run is recorded into a black box, as the game's
// runs are.
// The standard library takes shortcuts (plain instead of atomic reference counts) for as long
// as a process has never started a second thread; opening the mixer starts one. The game's
// process always has more (the audio device's, the graphics driver's), so every variant runs in
// a process that has had one: the sound variant's difference is then the sound alone.
void LeaveSingleThreadedMode() {
    static const bool left = [] {
        std::thread([] {}).join();
        return true;
    }();
    (void)left;
}

void PlaySurvival(benchmark::State& state, With with) {
    LeaveSingleThreadedMode();
    const bool sound = with == With::Sound;
    engine::SetLogToStderr(false);
    engine::SetDataFolder("/tmp");
    engine::Random::Seed(1);
    autoplay::SetRequested(true);
    if (sound) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (!engine::Audio::Open()) state.SkipWithError("no dummy audio driver");
    }
    engine::World world;
    engine::Presentation presentation(world);
    engine::RegisterAllScenes(world);
    if (sound) world.AddFrameHook(engine::FramePhase::Draw, [] { engine::Audio::Update(); });
    engine::BlackBox box;
    std::unique_ptr<engine::RunRecorder> recorder;
    if (with == With::Recorder) {
        recorder = std::make_unique<engine::RunRecorder>(world);
        recorder->AddSink(&box);
    }
    world.LoadSceneNow("survival");
    StepSeconds(world, static_cast<int>(state.range(0)));
    for (auto _ : state) StepSeconds(world, 1);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    autoplay::SetRequested(false);
    if (sound) {
        engine::Audio::Close();
        unsetenv("SDL_AUDIODRIVER");
    }
}

void BM_SurvivalAutoplay(benchmark::State& state) { PlaySurvival(state, With::Nothing); }
void BM_SurvivalAutoplayWithSound(benchmark::State& state) { PlaySurvival(state, With::Sound); }
void BM_SurvivalAutoplayRecorded(benchmark::State& state) { PlaySurvival(state, With::Recorder); }
BENCHMARK(BM_SurvivalAutoplay)->Arg(0)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SurvivalAutoplayWithSound)->Arg(0)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SurvivalAutoplayRecorded)->Arg(0)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
