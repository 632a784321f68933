// Frame time of a busy scene drawn through the offscreen software backend at 1280 x 720:
// 2,000 sprites, 200 moving trails and a HUD of 30 texts and 20 images.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

// Keeps the trails moving. The position is worked out from the game time instead of being added
// up, so it does not drift; at speed 2 a full circle takes about 3.14 seconds.
class Orbit : public ComponentT<Orbit> {
public:
    Vec3 centre{};
    float radius = 1, speed = 2, phase = 0;
    void OnUpdate() override {
        const float a = phase + speed * Time::time();
        transform().SetPosition(centre + Vec3{std::cos(a) * radius, std::sin(a) * radius, 0});
    }
};

// A count of 0 or a false `hud` leaves that part out, but the camera and the sprite are made
// regardless, so the empty scene still has a camera.
void BuildScene(World& world, int sprites, int trails, bool hud) {
    GameObject* cam = world.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();

    Image2D art(64, 64);
    art.FillCircle({32, 32}, 28, Paint::Radial({32, 32}, 28, Color::White(), Color::Rgb(255, 120, 0)));
    // One sprite is shared by the scene's sprites and the HUD icons.
    const SpritePtr sprite = Sprite::FromImage(std::move(art), 100);
    for (int i = 0; i < sprites; ++i) {
        GameObject* s = world.CreateObject("s");
        // Rows of 50: 2,000 sprites make 40 rows, from -8.5 to 8.65 across and from -4.5 to 4.47
        // up.
        s->transform().SetPosition({-8.5f + static_cast<float>(i % 50) * 0.35f, -4.5f + static_cast<float>(i / 50) * 0.23f, 0});
        auto* sr = s->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        // Neighbours get different orders, so the sprites are not created already sorted.
        sr->sortingOrder = i % 3;
    }
    for (int i = 0; i < trails; ++i) {
        GameObject* t = world.CreateObject("t");
        auto* o = t->AddComponent<Orbit>();
        // The centres are 0.8 apart and the radius is 1, so neighbouring orbits overlap.
        o->centre = {-8 + static_cast<float>(i % 20) * 0.8f, -4 + static_cast<float>(i / 20) * 0.8f, 0};
        o->phase = static_cast<float>(i);
        auto* tr = t->AddComponent<TrailRenderer>();
        tr->time = 0.5f;
        tr->startWidth = 0.15f;
    }
    if (!hud) return;
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 30; ++i) {
        GameObject* label = world.CreateObject("Text" + std::to_string(i), &canvas->transform());
        // Five columns 250 apart and rows 40 apart: label 7 is in column 2, row 1, at 520, -60.
        label->AddComponent<RectTransform>()->Place({0, 1}, {20.0f + static_cast<float>(i % 5) * 250, -20.0f - static_cast<float>(i / 5) * 40},
                                                    {240, 36}, {0, 1});
        label->AddComponent<Text>()->text = "Score " + std::to_string(i * 37);
        label->GetComponent<Text>()->fontSize = 24;
    }
    for (int i = 0; i < 20; ++i) {
        GameObject* icon = world.CreateObject("Icon" + std::to_string(i), &canvas->transform());
        icon->AddComponent<RectTransform>()->Place({0, 0}, {60.0f + static_cast<float>(i) * 60, 60}, {50, 50});
        auto* img = icon->AddComponent<Image>();
        img->sprite = sprite;
        // Odd icons are filled radially and even ones use no fill method, so a frame holds both
        // kinds.
        img->fillMethod = i % 2 ? FillMethod::Radial360 : FillMethod::None;
        img->SetFillAmount(0.7f);
    }
}

// Arguments: sprites, trails, HUD (0/1).
void BM_OffscreenFrame(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    // Declared before the presentation, which is given its address, so that it is destroyed after
    // it.
    OffscreenBackend backend(1280, 720);
    Presentation presentation(world, &backend);
    world.Build([&] { BuildScene(world, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), state.range(2) != 0); });
    // 40 steps are about 0.67 seconds, longer than the trails' time of 0.5, so the timed frames
    // begin with trails at full length.
    for (int i = 0; i < 40; ++i) world.Step(1 / 60.0f);  // trails fill up, textures are made
    for (auto _ : state) world.Step(1 / 60.0f);
    // Divided by the frames drawn, not by the iterations, because the warm-up steps draw too.
    state.counters["triangles_per_frame"] =
        static_cast<double>(backend.trianglesDrawn()) / static_cast<double>(presentation.framesDrawn());
}
// Each part is also timed alone; the empty scene gives the base cost to subtract from the others.
BENCHMARK(BM_OffscreenFrame)
    ->ArgNames({"sprites", "trails", "hud"})
    ->Args({2000, 200, 1})  // the whole scene
    ->Args({2000, 0, 0})
    ->Args({0, 200, 0})
    ->Args({0, 0, 1})
    ->Args({0, 0, 0})  // clear and read back only
    ->Unit(benchmark::kMillisecond);

// The whole scene without drawing: what the frame costs before the backend.
void BM_FrameWithNullBackend(benchmark::State& state) {
    SetLogToStderr(false);
    World world;
    // No backend is passed. The scene and warm-up match the 2000, 200, 1 case above, so the
    // difference between the two times is what the backend costs.
    Presentation presentation(world);
    world.Build([&] { BuildScene(world, 2000, 200, true); });
    for (int i = 0; i < 40; ++i) world.Step(1 / 60.0f);
    for (auto _ : state) world.Step(1 / 60.0f);
}
BENCHMARK(BM_FrameWithNullBackend)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
