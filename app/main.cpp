// arcwyn: the game. Headless runs step fixed 1/60 s frames and print one JSON line at exit.
#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/command_line.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/platform/data_folder.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

int RunHeadless(engine::World& world, const CommandLine& cl) {
    const auto start = std::chrono::steady_clock::now();
    const auto frames = static_cast<uint64_t>(cl.seconds * 60.0 + 0.5);
    for (uint64_t i = 0; i < frames; ++i) world.Step(kFrame);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nlohmann::json line = engine::RunReport::All();
    line["scene"] = world.sceneName();
    line["frames"] = world.time().frameCount;
    line["game_seconds"] = world.time().time;
    line["wall_seconds"] = wall;
    std::cout << line.dump() << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto cl = ParseCommandLine(argc, argv, error);
    if (!cl) {
        std::fprintf(stderr, "arcwyn: %s\n%s", error.c_str(), UsageText());
        return 2;
    }
    if (cl->help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (!cl->dataDir.empty()) engine::SetDataFolder(cl->dataDir);
    engine::SetLogFile(engine::DataFolder() + "/arcwyn.log");
    if (cl->seed) engine::Random::Seed(*cl->seed);

    engine::World world;
    engine::RegisterAllScenes(world);
    const std::string scene = cl->scene.empty() ? "demo" : cl->scene;
    if (!world.HasScene(scene)) {
        std::string known;
        for (const auto& n : world.SceneNames()) known += " " + n;
        std::fprintf(stderr, "arcwyn: unknown scene '%s' (known:%s)\n", scene.c_str(), known.c_str());
        return 2;
    }
    if (!cl->headless) {
        std::fprintf(stderr, "arcwyn: this build has no window yet; run with --headless\n");
        return 2;
    }
    if (cl->seconds <= 0) {
        std::fprintf(stderr, "arcwyn: --headless needs --seconds S\n");
        return 2;
    }
    world.LoadSceneNow(scene);
    return RunHeadless(world, *cl);
}
