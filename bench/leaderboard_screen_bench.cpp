// Frame time of the real "Leaderboard" scene drawn through the offscreen backend at 1280 x 720,
// after it has downloaded a board of 100, 10,000 or 100,000 entries from a local server: the
// screen holds at most its row cap (100), so the frame should cost the same for each.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/screen.h"
#include "engine/ui/presentation.h"

namespace {

using namespace engine;

std::string Board(int entries) {
    std::string body = R"({"current_season":1,"matches":[)";
    for (int i = 0; i < entries; ++i) {
        if (i) body += ',';
        body += R"({"match_id":"mid)" + std::string(32, 'a') + R"(","username":"player )" + std::to_string(i) +
                R"(","score":")" + std::to_string(entries - i) + R"("})";
    }
    return body + "]}";
}

void BM_LeaderboardFrame(benchmark::State& state) {
    SetLogToStderr(false);
    const std::string body = Board(static_cast<int>(state.range(0)));
    httplib::Server server;
    server.Get(".*", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    setenv("ARCWYN_LEADERBOARD_URL", ("http://127.0.0.1:" + std::to_string(port) + "/wp-json/leaderboard/v1/").c_str(), 1);
    {
        World world;
        Screen::SetSize(1280, 720);
        OffscreenBackend backend(1280, 720);
        Presentation presentation(world, &backend);
        RegisterAllScenes(world);
        world.LoadSceneNow("Leaderboard");
        for (int i = 0; i < 10; ++i) world.Step(1 / 60.0f);
        for (auto _ : state) world.Step(1 / 60.0f);
    }
    unsetenv("ARCWYN_LEADERBOARD_URL");
    server.stop();
    serving.join();
}
BENCHMARK(BM_LeaderboardFrame)->ArgName("entries")->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
