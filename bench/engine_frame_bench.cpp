// One headless frame of the engine core: 10,000 objects each with a per-frame component and
// 1,000 dynamic bodies falling onto a ground.
#include <benchmark/benchmark.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include <box2d/box2d.h>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using namespace engine;

struct Spinner : ComponentT<Spinner> {
    float angle = 0;
    void OnUpdate() override {
        angle += 90.0f * Time::deltaTime();
        if (angle > 360.0f) angle -= 360.0f;
    }
};

void BM_HeadlessFrame(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    // Bodies at rest would fall asleep and cost nothing; keep them all awake for the worst case.
    PhysicsWorld::Of(world).native().SetAllowSleeping(state.range(0) != 0);
    world.Build([&] {
        for (int i = 0; i < 10000; ++i) {
            GameObject* o = world.CreateObject("obj");
            o->transform().SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
            o->AddComponent<Spinner>();
        }
        GameObject* ground = world.CreateObject("ground");
        ground->transform().SetPosition({0, -2, 0});
        ground->AddComponent<BoxCollider2D>()->size = {400, 1};
        for (int i = 0; i < 1000; ++i) {
            GameObject* b = world.CreateObject("body");
            b->transform().SetPosition({static_cast<float>(i % 200) * 0.6f - 60.0f, 1.0f + static_cast<float>(i / 200), 0});
            b->AddComponent<Rigidbody2D>();
            b->AddComponent<CircleCollider2D>()->radius = 0.25f;
        }
    });
    // Let the pile settle a little first: the steady state is what a frame costs.
    for (int i = 0; i < 30; ++i) world.Step(1.0f / 60.0f);
    for (auto _ : state) world.Step(1.0f / 60.0f);
    state.counters["objects"] = 11001;
}
BENCHMARK(BM_HeadlessFrame)->ArgName("sleep")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
