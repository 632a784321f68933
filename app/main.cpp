// arcwyn: the game. Every run steps fixed 1/60 s frames: with a window as real time goes by,
// until the window closes (or --seconds end); headless as fast as it can. Both print one JSON
// line at exit. Every run is recorded into the black box (and with --record into a file). In the
// browser the page's animation frames drive the windowed run.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include "app/command_line.h"
#include "app/run_viewer.h"
#include "engine/core/frame_pacer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/core/scene_registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/audio.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/resource_packs.h"
#include "engine/platform/resources.h"
#include "engine/render/offscreen_backend.h"
#include "engine/render/screen.h"
#include "engine/render/window_backend.h"
#include "engine/replay/black_box.h"
#include "engine/replay/record_file.h"
#include "engine/replay/run_files.h"
#include "engine/replay/run_recorder.h"
#include "engine/replay/run_replayer.h"
#include "engine/replay/world_digest.h"
#include "engine/ui/font.h"
#include "engine/ui/presentation.h"
#include "engine/ui/window.h"
#include "game/game_version.h"
#include "game/sound_cues.h"
#include "game/sound_settings.h"
#include "services/runs/fight_recording.h"
#include "services/runs/run_sender.h"
#include "services/runs/watch_request.h"

namespace {

constexpr float kFrame = static_cast<float>(engine::FramePacer::kFrameSeconds);
using Clock = std::chrono::steady_clock;

// One frame of the game: the world's own, or, while a run is watched, the viewer's. A request to
// watch a run made in the frame starts the viewer after it.
struct FrameStep {
    engine::World& world;
    RunViewer* viewer = nullptr;  // none in a replay of a recording: a Watch pressed in it plays nothing

    void operator()() const {
        if (viewer && viewer->active()) viewer->Frame();
        else world.Step(kFrame);
        if (viewer && !viewer->active())
            if (auto request = Runs::TakeWatchRequest()) viewer->Start(std::move(*request));
    }
};

std::string DefaultScene(const engine::World& world) {
    return world.HasScene("Menu") ? "Menu" : "survival";
}

void PrintExitLine(const engine::World& world, double wallSeconds) {
    nlohmann::json line = engine::RunReport::All();
    line["scene"] = world.sceneName();
    line["frames"] = world.time().frameCount;
    line["game_seconds"] = world.time().time;
    line["wall_seconds"] = wallSeconds;
    line["state"] = engine::WorldDigest(world);
    std::cout << line.dump() << std::endl;
}

// A headless run with sound keeps its frames in step with the audio clock, so that what is
// heard (SDL_AUDIODRIVER=disk writes it to a file) matches the frames.
void WaitForTheSound(uint64_t framesDone) {
    if (!engine::Audio::IsOpen()) return;
    const auto due = static_cast<uint64_t>(static_cast<double>(framesDone) * kFrame * engine::Audio::SampleRate());
    while (engine::Audio::MixedFrames() < due) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Sound with a window, always; headless only when the environment names an audio driver.
// The player's settings apply from the first frame; panels sound as they open and close; the
// app in the background pauses all sound, and a game standing still (paused) lowers its music.
void OpenSound(engine::World& world, bool headless) {
    Arcwyn::SoundSettings::Apply();
    engine::Window::SetMoveListener([](bool opening) { opening ? Arcwyn::Sound::WindowOpened() : Arcwyn::Sound::WindowClosed(); });
    // Silent while the app is in the background or the player looks away; both must be back.
    struct Away {
        bool background = false, lookingAway = false;
    };
    auto away = std::make_shared<Away>();
    world.AddPauseHook([away](bool paused) {
        away->background = paused;
        engine::Audio::SetInBackground(away->background || away->lookingAway);
    });
    world.AddFocusHook([away](bool focused) {
        away->lookingAway = !focused;
        engine::Audio::SetInBackground(away->background || away->lookingAway);
    });
    world.AddFrameHook(engine::FramePhase::Draw, [] {
        engine::Audio::SetMusicDucked(engine::Time::timeScale() == 0.0f);
        engine::Audio::Update();
    });
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (headless && !(driver && *driver)) return;
    engine::Audio::Open();
    if (!headless) engine::Haptics::Open();
}

bool SaveScreenshot(engine::RenderBackend& backend, const std::string& path) {
    engine::Image2D frame;
    std::string error;
    if (!backend.ReadFrame(frame)) error = "no frame was drawn";
    else if (frame.SavePng(path, &error)) return true;
    std::fprintf(stderr, "arcwyn: cannot write the screenshot %s: %s\n", path.c_str(), error.c_str());
    return false;
}

// `start` is when the run began, before its first scene loaded: the exit line's wall time covers the load.
int RunHeadless(engine::World& world, const FrameStep& step, engine::Presentation& presentation, const CommandLine& cl,
                uint64_t frames, Clock::time_point start) {
    // Only the last frame is drawn, and only when it is wanted as a picture.
    std::unique_ptr<engine::OffscreenBackend> offscreen;
    auto drawFromNowOn = [&] {
        offscreen = std::make_unique<engine::OffscreenBackend>(cl.width, cl.height);
        presentation.SetBackend(offscreen.get());
    };
    for (uint64_t i = 0; i < frames && !engine::Application::quitRequested(); ++i) {
        if (i + 1 == frames && !cl.screenshot.empty()) drawFromNowOn();
        step();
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

int RunWindowed(engine::World& world, const FrameStep& step, engine::Presentation& presentation, const CommandLine& cl,
                Clock::time_point start) {
    engine::WindowBackend window("Arcwyn", cl.width, cl.height);
    if (!window.ok()) {
        std::fprintf(stderr, "arcwyn: %s (use --headless without a display)\n", window.error().c_str());
        return 1;
    }
    window.SetCaptureFrames(!cl.screenshot.empty());
    window.UseRenderScale(cl.renderScale);
    engine::RunReport::Set("renderer", window.rendererName());
    presentation.SetBackend(&window);
    // --seconds counts the time shown on the window, from its first frame.
    const auto shown = Clock::now();
    auto last = shown;
    engine::FramePacer pacer;
    int code = 0;
    engine::RunFrames(
        [&]() -> std::optional<double> {
            if (!window.PumpEvents(world) || engine::Application::quitRequested()) return std::nullopt;
            const auto now = Clock::now();
            const int frames = pacer.Advance(std::chrono::duration<double>(now - last).count());
            last = now;
            // Frames that catch up are stepped without being drawn; the last one is drawn.
            for (int i = 0; i < frames && !engine::Application::quitRequested(); ++i) {
                presentation.SetBackend(i + 1 == frames ? &window : nullptr);
                step();
            }
            presentation.SetBackend(&window);
            if (cl.seconds > 0 && std::chrono::duration<double>(Clock::now() - shown).count() >= cl.seconds)
                return std::nullopt;
            return pacer.untilNextFrame();
        },
        [&] {
            if (!cl.screenshot.empty() && !SaveScreenshot(window, cl.screenshot)) code = 1;
            presentation.SetBackend(nullptr);
            PrintExitLine(world, std::chrono::duration<double>(Clock::now() - start).count());
        });
    return code;
}

#ifdef ARCWYN_CRASH_HOOK
// Test builds only: ARCWYN_CRASH_AT_FRAME=N makes frame N write through a wild pointer, so that
// tests can see what an abnormal end leaves behind.
void ArmCrashHook(engine::World& world) {
    const char* at = std::getenv("ARCWYN_CRASH_AT_FRAME");
    if (!at || !*at) return;
    const uint64_t frame = std::strtoull(at, nullptr, 10);
    static volatile uintptr_t wild = 8;
    world.AddFrameHook(engine::FramePhase::Input, [&world, frame] {
        if (world.time().frameCount == frame) *reinterpret_cast<volatile int*>(wild) = 1;
    });
}
#endif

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
    engine::SetGameVersion(Arcwyn::GameVersion());
    engine::RunScript script;
    if (!cl->inputFile.empty()) {
        std::string text;
        if (!engine::ReadFile(cl->inputFile, text)) {
            std::fprintf(stderr, "arcwyn: cannot read the input file %s\n", cl->inputFile.c_str());
            return 2;
        }
        if (!engine::ParseRunScript(text, script, error)) {
            std::fprintf(stderr, "arcwyn: %s: %s\n", cl->inputFile.c_str(), error.c_str());
            return 2;
        }
    }
    if (cl->headless && cl->seconds <= 0 && !script.frames) {
        std::fprintf(stderr, "arcwyn: --headless needs --seconds S (or an --input recording with its length)\n");
        return 2;
    }
    if (!cl->dataDir.empty()) engine::SetDataFolder(cl->dataDir);
    // A recording that carries the player's files plays in a folder of its own made from them,
    // never over this player's (unless --data-dir names the folder to play in).
    if (cl->dataDir.empty() && !script.files.empty()) {
        std::string folder = std::filesystem::temp_directory_path().string() + "/arcwyn-replay-XXXXXX";
        if (!mkdtemp(folder.data()) || !engine::LayOutRunFiles(script, folder, error)) {
            std::fprintf(stderr, "arcwyn: cannot lay out the recording's files: %s\n", error.c_str());
            return 2;
        }
    }
    const std::string logPath = engine::DataFolder() + "/arcwyn.log";
    engine::SetLogFile(logPath);
    if (const auto seed = cl->seed ? cl->seed : script.seed) engine::Random::Seed(*seed);

    engine::Screen::SetSize(cl->width, cl->height);  // a window sets it again from what it got
    engine::World world;
    engine::RegisterAllScenes(world);
    // In the browser the files of later scenes come behind the first one: a load waits for its
    // scene's files, and the sounds and the font take up new files as they come.
    world.AddSceneGate(engine::ResourcePacks::SceneReady);
    engine::ResourcePacks::AddArrivalListener([] {
        engine::Audio::TakeNewFiles();
        engine::Fonts::Reopen();
    });
    std::string scene = !cl->scene.empty() ? cl->scene : !script.scene.empty() ? script.scene : DefaultScene(world);
    if (!world.HasScene(scene)) {
        std::string known;
        for (const auto& n : world.SceneNames()) known += " " + n;
        std::fprintf(stderr, "arcwyn: unknown scene '%s' (known:%s)\n", scene.c_str(), known.c_str());
        return 2;
    }
    engine::Presentation presentation(world);
    OpenSound(world, cl->headless);
    engine::RunRecorder recorder(world);
    engine::BlackBox blackBox;
    recorder.AddSink(&blackBox);
    blackBox.ArmReports(engine::DataFolder() + "/reports", logPath);
    std::unique_ptr<engine::RecordFile> record;
    if (!cl->recordFile.empty()) {
        record = std::make_unique<engine::RecordFile>(cl->recordFile);
        if (!record->ok()) {
            std::fprintf(stderr, "arcwyn: %s\n", record->error().c_str());
            return 2;
        }
        recorder.AddSink(record.get());
    }
    // A fight's recording goes with its score and can be watched, unless this run is itself the
    // replay of a recording (which sends no run of its own and watches none).
    const bool replaying = script.frames || script.anchor;
    std::unique_ptr<Runs::FightRecording> fight;
    std::unique_ptr<RunViewer> viewer;
    if (!replaying) {
        fight = std::make_unique<Runs::FightRecording>();
        recorder.AddSink(fight.get());
        world.AddFrameHook(engine::FramePhase::End, [] { Runs::RunSender::Shared().Poll(); });
        viewer = std::make_unique<RunViewer>(world, presentation, [&](bool paused) {
            for (engine::RecordingSink* sink : {static_cast<engine::RecordingSink*>(&blackBox),
                                                static_cast<engine::RecordingSink*>(record.get()),
                                                static_cast<engine::RecordingSink*>(fight.get())}) {
                if (!sink) continue;
                if (paused) recorder.RemoveSink(sink);
                else recorder.AddSink(sink);
            }
        });
    }
    const FrameStep step{world, viewer.get()};
    std::optional<engine::RunReplayer> replayer;
    if (!cl->inputFile.empty()) replayer.emplace(world, std::move(script));
#ifdef ARCWYN_CRASH_HOOK
    ArmCrashHook(world);
#endif
    const auto start = Clock::now();
    world.LoadSceneNow(scene);
    for (uint64_t i = 0, n = static_cast<uint64_t>(cl->fastForward * 60.0 + 0.5); i < n; ++i) step();
    int code = 0;
    if (cl->headless) {
        const uint64_t frames = cl->seconds > 0 ? static_cast<uint64_t>(cl->seconds * 60.0 + 0.5) : *replayer->framesToPlay();
        code = RunHeadless(world, step, presentation, *cl, frames, start);
    } else {
        code = RunWindowed(world, step, presentation, *cl, start);
    }
    if (record && !record->Finish(world.time().frameCount)) {
        std::fprintf(stderr, "arcwyn: %s\n", record->error().c_str());
        code = code ? code : 1;
    }
    if (!replaying) Runs::RunSender::Shared().Drain(std::chrono::seconds(3));
    engine::Audio::Close();
    engine::Haptics::Close();
    SDL_Quit();
    return code;
}
