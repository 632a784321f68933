#include "app/run_viewer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/audio.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/http.h"
#include "engine/platform/prefs.h"
#include "engine/render/screen.h"
#include "engine/replay/run_replayer.h"
#include "engine/replay/run_script.h"
#include "engine/replay/world_digest.h"
#include "engine/ui/presentation.h"
#include "engine/ui/text.h"
#include "game/sound_settings.h"
#include "scenes/viewer_bar.h"
#include "services/runs/fight_recording.h"
#include "services/runs/run_sender.h"

using namespace engine;
using viewer_bar::Control;

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::string Clock(uint64_t frames) {
    const uint64_t seconds = frames / 60;
    char out[32];
    std::snprintf(out, sizeof out, "%llu:%02llu", static_cast<unsigned long long>(seconds / 60),
                  static_cast<unsigned long long>(seconds % 60));
    return out;
}

// Every text of the scene (not of the objects that outlive loads), in the order of the tree,
// each with the name of its object: the part of the state that a leaderboard answer may have
// written, which a replay with the network off cannot write again.
using Texts = std::vector<std::pair<std::string, std::string>>;

void CollectTexts(GameObject& object, Texts& out, std::vector<Text*>* labels) {
    if (object.destroyRequested()) return;
    for (const auto& c : object.components())
        if (auto* text = dynamic_cast<Text*>(c.get()); text && !c->destroyRequested()) {
            out.emplace_back(object.name, text->text);
            if (labels) labels->push_back(text);
        }
    for (Transform* child : object.transform().children()) CollectTexts(child->gameObject(), out, labels);
}

Texts TextsOf(World& world, std::vector<Text*>* labels = nullptr) {
    Texts texts;
    for (const auto& root : world.roots())
        if (!root->survivesLoads()) CollectTexts(*root, texts, labels);
    return texts;
}

// A folder of its own under the system's temporary folder (the browser's is in memory).
std::string MakeViewerFolder() {
    static int made = 0;
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    const std::string dir = (ec ? std::filesystem::path("/tmp") : base).string() + "/arcwyn-viewer-" +
                            std::to_string(engine::Application::processId()) + "-" + std::to_string(++made);
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    return dir;
}

}  // namespace

struct RunViewer::Session {
    Runs::RunToWatch run;
    uint64_t startFrame = 0, endFrame = 0;
    std::optional<RunReplayer> replayer;
    viewer_bar::Bar bar;
    int speed = 1;
    bool paused = false;
    bool ended = false;    // the run has played to its last frame
    bool leaving = false;  // on the way back to the fight: the rest plays unseen

    // The player's session as it stood when the run began.
    RunAnchor liveAnchor;
    Random::Context liveRandom;
    int width = 0, height = 0;
    float dpi = 0;
    ScriptedInput liveScript;  // a scripted player's input still to come (headless runs)
    nlohmann::json liveReport;
    std::string liveScene, liveDataFolder, viewerFolder;
    Texts liveTexts;
    std::string liveDigest;
    uint64_t screenFrames = 0;  // frames of the screen while watching

    Control pressed = Control::None;  // the control a touch or a click began on
    std::deque<InputEvent> events;    // the player's, since the last frame
};

RunViewer::RunViewer(World& world, Presentation& presentation, std::function<void(bool)> pauseRecording)
    : world_(world), presentation_(presentation), pauseRecording_(std::move(pauseRecording)) {}

RunViewer::~RunViewer() = default;

bool RunViewer::active() const { return session_ != nullptr; }

bool RunViewer::Start(Runs::RunToWatch run) {
    RunScript script;
    std::string error;
    if (!ParseRunScript(run.recording, script, error) || !script.anchor || !script.frames || script.scene.empty() ||
        !world_.HasScene(script.scene)) {
        Log("viewer: the run of " + run.matchId + " cannot be played: " +
            (error.empty() ? "it does not begin at a scene load of this game" : error));
        return false;
    }
    auto s = std::make_unique<Session>();
    s->run = std::move(run);
    s->startFrame = script.anchor->frame;
    s->endFrame = *script.frames;

    // The player's session, to come back to.
    s->liveAnchor = AnchorOf(world_.time());
    s->liveRandom = Random::SaveContext();
    s->width = Screen::width(), s->height = Screen::height(), s->dpi = Screen::dpi();
    s->liveScript = Input::Script();
    s->liveReport = RunReport::All();
    s->liveScene = world_.sceneName();
    s->liveDataFolder = DataFolder();
    if (s->run.theFightJustPlayed) {
        s->liveTexts = TextsOf(world_);
        s->liveDigest = WorldDigest(world_);
    }

    // Nothing of the player's reaches the run: not their input, their data, their network.
    Runs::SetWatching(true);
    Runs::RunSender::Shared().SetPaused(true);
    pauseRecording_(true);
    Input::Reset();
    Session* session = s.get();
    Input::SetFeedRedirect([session](const InputEvent& e) { session->events.push_back(e); });
    s->viewerFolder = MakeViewerFolder();
    SetDataFolder(s->viewerFolder);
    Prefs::Reload();
    Http::SetOffline(true);
    Haptics::SetEnabled(false);

    // A world as empty as a new one's, the bar over it, then the run from its scene load.
    world_.DestroyEverything();
    s->bar = viewer_bar::Build(world_);
    if (script.seed) Random::Seed(*script.seed);
    const std::string scene = script.scene;
    s->replayer.emplace(world_, std::move(script));
    world_.LoadSceneNow(scene);
    Log("viewer: watching the run of " + s->run.matchId + " (" + Clock(s->endFrame - s->startFrame) + ")");
    session_ = std::move(s);
    return true;
}

void RunViewer::Frame(bool draw) {
    Session& s = *session_;
    ++s.screenFrames;
    // A scripted player's input goes to the bar at the frames of the screen.
    std::deque<InputEvent> due;
    s.liveScript.TakeDue(s.liveAnchor.frame + s.screenFrames,
                         s.liveAnchor.unscaledTime + static_cast<double>(s.screenFrames) * kFrameSeconds, due);
    for (InputEvent& e : due) s.events.push_back(std::move(e));

    using T = InputEvent::Type;
    bool exit = false;
    for (const InputEvent& e : s.events) {
        if (e.type == T::TouchDown || e.type == T::MouseDown) s.pressed = viewer_bar::ControlAt(s.bar, e.position);
        if (e.type == T::KeyDown && e.key == KeyCode::Escape) exit = true;
        if (e.type == T::KeyDown && e.key == KeyCode::Space) s.paused = !s.paused;
        if (e.type != T::TouchUp && e.type != T::MouseUp) continue;
        const Control c = viewer_bar::ControlAt(s.bar, e.position);
        if (c != s.pressed || c == Control::None || s.leaving) continue;
        s.pressed = Control::None;
        if (GameObject* control = c == Control::Pause    ? s.bar.pause
                                  : c == Control::Exit   ? s.bar.exit
                                  : c == Control::Speed1 ? s.bar.speed[0]
                                  : c == Control::Speed2 ? s.bar.speed[1]
                                                         : s.bar.speed[2])
            if (auto* button = control->GetComponent<Button>()) button->onClick.Invoke();  // its click
        if (c == Control::Pause) s.paused = !s.paused;
        if (c == Control::Speed1) s.speed = 1;
        if (c == Control::Speed2) s.speed = 2;
        if (c == Control::Speed4) s.speed = 4;
        if (c == Control::Exit) exit = true;
    }
    s.events.clear();
    if (exit && !s.leaving) {
        if (!s.run.theFightJustPlayed) return Finish();
        s.leaving = true;  // the rest of the fight plays unseen, then it goes on
        Audio::SetEffectsVolume(0);
    }

    viewer_bar::ShowState(s.bar, s.speed, s.paused);
    Audio::SetInBackground(s.paused && !s.leaving);
    const uint64_t now = world_.time().frameCount;
    const int steps = s.leaving ? kCatchUpFrames : s.paused || s.ended ? 0 : s.speed;
    const uint64_t toPlay = std::min<uint64_t>(static_cast<uint64_t>(steps), s.endFrame > now ? s.endFrame - now : 0);
    RenderBackend* screen = &presentation_.backend();
    for (uint64_t i = 0; i < toPlay; ++i) {
        presentation_.SetBackend(draw && !s.leaving && i + 1 == toPlay ? screen : nullptr);
        world_.Step(static_cast<float>(kFrameSeconds));
    }
    presentation_.SetBackend(screen);
    if (!s.ended && world_.time().frameCount >= s.endFrame) {
        s.ended = true;
        Report();
    }
    if (s.leaving && s.ended) return Finish();
    if (s.bar.clock) {
        const uint64_t at = world_.time().frameCount - s.startFrame, of = s.endFrame - s.startFrame;
        s.bar.clock->text = s.leaving ? "Back to the fight..." : s.ended ? "The end " + Clock(of) : Clock(at) + " / " + Clock(of);
    }
    if (draw && toPlay == 0) presentation_.DrawNow();
}
