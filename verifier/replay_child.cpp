#include "verifier/replay_child.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

#include "engine/core/frame_pacer.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/network_capture.h"
#include "engine/render/screen.h"
#include "engine/replay/run_files.h"
#include "engine/replay/run_replayer.h"
#include "engine/replay/run_script.h"
#include "engine/replay/world_digest.h"
#include "engine/ui/presentation.h"
#include "game/game_version.h"
#include "game/sound_settings.h"
#include "modes/daily_run.h"
#include "services/leaderboard/post.h"
#include "verifier/sandbox.h"

namespace verifier {

namespace {

constexpr float kFrame = static_cast<float>(engine::FramePacer::kFrameSeconds);

void Print(const nlohmann::json& line) {
    std::cout << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
}

nlohmann::json Report(const char* outcome, const std::string& reason) {
    return {{"outcome", outcome}, {"reason", reason}};
}

// What a recording may hold when it comes from anyone: bounded in every dimension.
engine::RunScriptLimits HostileLimits(const JudgeLimits& limits) {
    engine::RunScriptLimits bounds = engine::RunScriptLimits::Recording();
    bounds.maxFrame = limits.MaxFrames() + 60;  // the length itself is judged below, with its own reason
    bounds.maxBytes = limits.maxRunBytes;
    return bounds;
}

#ifdef ARCWYN_VERIFIER_MISBEHAVES
// Test builds only (arcwyn-verifier-misbehaving): a recording with the comment
// "# misbehave: crash", "spin", "sleep" or "grow" makes the replay crash, burn CPU, hang or take
// memory without end, so that tests see the sandbox end it and the verifier go on.
void MisbehaveAsAsked(const std::string& text) {
    const size_t at = text.find("# misbehave: ");
    if (at == std::string::npos) return;
    const std::string how = text.substr(at + 13, text.find('\n', at) - at - 13);
    if (how == "crash") *static_cast<volatile int*>(nullptr) = 1;
    if (how == "spin") {
        volatile uint64_t turns = 0;
        for (;;) turns = turns + 1;
    }
    if (how == "sleep")
        for (;;) pause();
    if (how == "grow") {
        std::vector<std::unique_ptr<char[]>> hoard;
        for (;;) {
            hoard.emplace_back(new char[1 << 20]);
            std::fill_n(hoard.back().get(), 1 << 20, 'x');
        }
    }
}
#endif

}  // namespace

int ReplayChild(const std::string& recordingPath, const std::string& dataDir, const JudgeLimits& limits) {
    std::string why;
    if (!CloseTheNetwork(why)) {
        Print(Report("refused", why));
        return 3;
    }
    engine::NetworkCapture capture;  // no request of the replay reaches a server
    engine::SetDataFolder(dataDir);
    engine::SetLogFile(dataDir + "/arcwyn.log");

    std::string text;
    if (!engine::ReadFile(recordingPath, text)) {
        Print(Report("refused", "cannot read the recording"));
        return 3;
    }
#ifdef ARCWYN_VERIFIER_MISBEHAVES
    MisbehaveAsAsked(text);
#endif
    engine::RunScript script;
    if (!engine::ParseRunScript(text, script, why, HostileLimits(limits))) {
        Print(Report("malformed", "malformed at " + why));
        return 0;
    }
    text.clear();
    text.shrink_to_fit();
    nlohmann::json report = {{"version", script.version}, {"seed", script.seed ? std::to_string(*script.seed) : ""},
                             {"scene", script.scene}};
    auto finish = [&](const char* outcome, const std::string& reason) {
        report["outcome"] = outcome;
        report["reason"] = reason;
        Print(report);
        return 0;
    };
    if (script.version != Arcwyn::GameVersion())
        return finish("other version", script.version.empty() ? "the recording names no game version"
                                                              : "recorded by game version " + script.version +
                                                                    ", this verifier is " + Arcwyn::GameVersion());
    if (!script.frames) return finish("malformed", "the recording states no length (a 'frames N' line)");
    if (script.scene.empty()) return finish("malformed", "the recording names no scene to start in");
    const uint64_t start = script.anchor ? script.anchor->frame : 0;
    const uint64_t frames = *script.frames > start ? *script.frames - start : 0;
    if (frames > limits.MaxFrames())
        return finish("too long", "too long: " + std::to_string(frames) + " frames, at most " +
                                      std::to_string(limits.MaxFrames()) + " (" +
                                      std::to_string(static_cast<int64_t>(limits.maxRunSeconds)) + " s) are judged");
    if (!engine::LayOutRunFiles(script, dataDir, why)) return finish("malformed", "malformed: " + why);

    Print({{"frames", frames}});
    LimitCpuTo(limits.CpuSeconds(frames) - JudgeLimits::kStartCpuSeconds + 1);

    if (script.seed) engine::Random::Seed(*script.seed);
    engine::Screen::SetSize(1280, 720);  // until the recording's own screen line
    engine::World world;
    engine::RegisterAllScenes(world);
    const std::string scene = script.scene;
    if (!world.HasScene(scene)) return finish("malformed", "malformed: the recording starts in an unknown scene '" + scene + "'");
    engine::Presentation presentation(world);
    Arcwyn::SoundSettings::Apply();
    engine::RunReplayer replayer(world, std::move(script));
    world.LoadSceneNow(scene);
    // The replay ends with the frame in which the game sent its score, or at the recording's end.
    uint64_t played = 0;
    for (; played < frames && !engine::Application::quitRequested(); ++played) {
        world.Step(kFrame);
        if (!Post::SentScores(capture).empty()) {
            ++played;
            break;
        }
    }
    nlohmann::json sent = nlohmann::json::array();
    for (const Post::SentScore& s : Post::SentScores(capture))
        sent.push_back({{"match_id", s.matchID}, {"username", s.username}, {"score", s.score}, {"frame", s.frame}});
    report["sent"] = std::move(sent);
    report["frames"] = played;
    report["state"] = engine::WorldDigest(world);
    // The day whose challenge the fight was, as the replay itself fought it (the game seeds a
    // daily fight from its day): what puts the run on that day's board.
    if (const DailyRun* daily = world.FindObjectOfType<DailyRun>()) report["daily"] = daily->day;
    report["diverged_at"] = replayer.divergedAt();
    report["checks"] = replayer.checksMatched();
    return finish("replayed", "");
}

}  // namespace verifier
