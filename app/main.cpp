// arcwyn: the game. With a window it runs frames in real time until the window closes (or
// --seconds end); headless runs step fixed 1/60 s frames. Both print one JSON line at exit. In the
// browser the page's animation frames drive the windowed run.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <thread>

#include "app/command_line.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/audio.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/resources.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/window_backend.h"
#include "engine/ui/presentation.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

std::string DefaultScene(const engine::World& world) {
    return world.HasScene("Menu") ? "Menu" : "survival";
}

void PrintExitLine(const engine::World& world, double wallSeconds) {
    nlohmann::json line = engine::RunReport::All();
    line["scene"] = world.sceneName();
    line["frames"] = world.time().frameCount;
    line["game_seconds"] = world.time().time;
    line["wall_seconds"] = wallSeconds;
    std::cout << line.dump() << std::endl;
}

bool SaveScreenshot(engine::RenderBackend& backend, const std::string& path) {
    engine::Image2D frame;
    std::string error;
    if (!backend.ReadFrame(frame)) error = "no frame was drawn";
    else if (frame.SavePng(path, &error)) return true;
    std::fprintf(stderr, "arcwyn: cannot write the screenshot %s: %s\n", path.c_str(), error.c_str());
    return false;
}

// A headless run with sound keeps its frames in step with the audio clock, so that what is
// heard (SDL_AUDIODRIVER=disk writes it to a file) matches the frames.
void WaitForTheSound(uint64_t framesDone) {
    if (!engine::Audio::IsOpen()) return;
    const auto due = static_cast<uint64_t>(static_cast<double>(framesDone) * kFrame * engine::Audio::SampleRate());
    while (engine::Audio::MixedFrames() < due) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Sound with a window, always; headless only when the environment names an audio driver.
void OpenSound(bool headless) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (headless && !(driver && *driver)) return;
    engine::Audio::Open();
    if (!headless) engine::Haptics::Open();
}

int RunHeadless(engine::World& world, engine::Presentation& presentation, const CommandLine& cl) {
    const auto start = Clock::now();
    const auto frames = static_cast<uint64_t>(cl.seconds * 60.0 + 0.5);
    // Only the last frame is drawn, and only when it is wanted as a picture.
    std::unique_ptr<engine::OffscreenBackend> offscreen;
    auto drawFromNowOn = [&] {
        offscreen = std::make_unique<engine::OffscreenBackend>(1280, 720);
        presentation.SetBackend(offscreen.get());
    };
    for (uint64_t i = 0; i < frames && !engine::Application::quitRequested(); ++i) {
        if (i + 1 == frames && !cl.screenshot.empty()) drawFromNowOn();
        world.Step(kFrame);
        WaitForTheSound(i + 1);
    }
    // The game asked to quit before the end: its picture is one more frame without time.
    if (!cl.screenshot.empty() && !offscreen) {
        drawFromNowOn();
        world.Step(0.0f);
    }
    int code = 0;
    if (offscreen) {
        if (!SaveScreenshot(*offscreen, cl.screenshot)) code = 1;
        presentation.SetBackend(nullptr);
    }
    PrintExitLine(world, std::chrono::duration<double>(Clock::now() - start).count());
    return code;
}

int RunWindowed(engine::World& world, engine::Presentation& presentation, const CommandLine& cl) {
    engine::WindowBackend window("Arcwyn", 1280, 720);
    if (!window.ok()) {
        std::fprintf(stderr, "arcwyn: %s (use --headless without a display)\n", window.error().c_str());
        return 1;
    }
    window.SetCaptureFrames(!cl.screenshot.empty());
    engine::RunReport::Set("renderer", window.rendererName());
    presentation.SetBackend(&window);
    const auto start = Clock::now();
    auto last = start;
    int code = 0;
    engine::RunFrames(
        [&] {
            if (!window.PumpEvents(world) || engine::Application::quitRequested()) return false;
            const auto now = Clock::now();
            const float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            world.Step(dt);
            return !(cl.seconds > 0 && std::chrono::duration<double>(Clock::now() - start).count() >= cl.seconds);
        },
        [&] {
            if (!cl.screenshot.empty() && !SaveScreenshot(window, cl.screenshot)) code = 1;
            presentation.SetBackend(nullptr);
            PrintExitLine(world, std::chrono::duration<double>(Clock::now() - start).count());
        });
    return code;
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
    engine::Application::SetArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (cl->headless && cl->seconds <= 0) {
        std::fprintf(stderr, "arcwyn: --headless needs --seconds S\n");
        return 2;
    }
    engine::ScriptedInput script;
    if (!cl->inputFile.empty()) {
        std::string text;
        if (!engine::ReadFile(cl->inputFile, text)) {
            std::fprintf(stderr, "arcwyn: cannot read the input file %s\n", cl->inputFile.c_str());
            return 2;
        }
        if (!engine::ParseInputScript(text, script, error)) {
            std::fprintf(stderr, "arcwyn: %s: %s\n", cl->inputFile.c_str(), error.c_str());
            return 2;
        }
    }
    if (!cl->dataDir.empty()) engine::SetDataFolder(cl->dataDir);
    engine::SetLogFile(engine::DataFolder() + "/arcwyn.log");
    if (cl->seed) engine::Random::Seed(*cl->seed);

    engine::World world;
    engine::RegisterAllScenes(world);
    const std::string scene = cl->scene.empty() ? DefaultScene(world) : cl->scene;
    if (!world.HasScene(scene)) {
        std::string known;
        for (const auto& n : world.SceneNames()) known += " " + n;
        std::fprintf(stderr, "arcwyn: unknown scene '%s' (known:%s)\n", scene.c_str(), known.c_str());
        return 2;
    }
    engine::Presentation presentation(world);
    OpenSound(cl->headless);
    world.AddFrameHook(engine::FramePhase::Draw, [] { engine::Audio::Update(); });
    engine::Input::Script().Append(script);
    world.LoadSceneNow(scene);
    for (uint64_t i = 0, n = static_cast<uint64_t>(cl->fastForward * 60.0 + 0.5); i < n; ++i) world.Step(kFrame);
    const int code = cl->headless ? RunHeadless(world, presentation, *cl) : RunWindowed(world, presentation, *cl);
    engine::Audio::Close();
    engine::Haptics::Close();
    SDL_Quit();
    return code;
}
