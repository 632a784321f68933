// The survival fight as the autoplay bot plays it, one core, headless: how many seconds of
// game time one second of wall time simulates (counter "game_s_per_wall_s"; the goal is 200).
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"
#include "engine/ui/presentation.h"
#include "scenes/survival_autoplay.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void StepSeconds(engine::World& world, int seconds) {
    for (int i = 0; i < seconds * 60; ++i) world.Step(kFrame);
}

// Each iteration plays one game second; `warmUp` seconds are played before timing starts.
void BM_SurvivalAutoplay(benchmark::State& state) {
    engine::SetLogToStderr(false);
    engine::SetDataFolder("/tmp");
    engine::Random::Seed(1);
    autoplay::SetRequested(true);
    engine::World world;
    engine::Presentation presentation(world);
    engine::RegisterAllScenes(world);
    world.LoadSceneNow("survival");
    StepSeconds(world, static_cast<int>(state.range(0)));
    for (auto _ : state) StepSeconds(world, 1);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    autoplay::SetRequested(false);
}
BENCHMARK(BM_SurvivalAutoplay)->Arg(0)->Arg(240)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
