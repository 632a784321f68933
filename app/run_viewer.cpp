#include "app/run_viewer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include <stdlib.h>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/run_report.h"
#include "engine/input/input.h"
#include "engine/platform/audio.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/haptics.h"
#include "engine/platform/http.h"
#include "engine/platform/network_capture.h"
#include "engine/platform/prefs.h"
#include "engine/render/screen.h"
#include "engine/replay/carried_state.h"
#include "engine/replay/run_files.h"
#include "engine/replay/run_replayer.h"
#include "engine/replay/run_script.h"
#include "engine/replay/world_digest.h"
#include "engine/ui/presentation.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "app/letterbox_backend.h"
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
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    std::string pattern = (ec ? std::string("/tmp") : base.string()) + "/arcwyn-watching-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        Log("viewer: no temporary folder of its own; the run plays in an empty one beside the data folder");
        pattern = DataFolder() + "/viewer";
        std::filesystem::remove_all(pattern, ec);
        std::filesystem::create_directories(pattern, ec);
    }
    return pattern;
}

// The bar steps aside after this long untouched while the run plays, fading out.
constexpr uint64_t kBarIdleFrames = 4 * 60;
constexpr uint64_t kBarFadeFrames = 20;

}  // namespace

struct RunViewer::Session {
    Runs::RunToWatch run;
    uint64_t startFrame = 0, endFrame = 0;
    std::optional<RunReplayer> replayer;
    std::optional<NetworkCapture> capture;
    viewer_bar::Bar bar;
    int speed = 1;
    bool paused = false;
    bool ended = false;    // the run has played to its last frame
    bool leaving = false;  // on the way back to the fight: the rest plays unseen

    // The player's session as it stood when the run began.
    RunAnchor liveAnchor;
    std::shared_ptr<const Random::Context> liveRandom;
    int width = 0, height = 0;
    float dpi = 0;
    ScriptedInput liveScript;  // a scripted player's input still to come (headless runs)
    nlohmann::json liveReport;
    std::string liveScene, liveDataFolder, viewerFolder;
    Texts liveTexts;
    std::string liveDigest;
    nlohmann::json watched;  // what the exit line reports
    int runWidth = 0, runHeight = 0;  // the run's screen, which the player's window does not change
    float runDpi = 0;
    uint64_t screenFrames = 0;  // frames of the screen while watching

    Control pressed = Control::None;  // the control a touch or a click began on
    uint64_t touchedAt = 0;           // the screen frame of the player's last touch or click (or of the end)

    // Whole while paused or touched lately; fading out untouched, also at the run's end, so that
    // the end shows whole (the game-over panel's foot lies where the bar is).
    float BarAlpha() const {
        if (paused || leaving) return 1;
        const uint64_t idle = screenFrames - touchedAt;
        if (idle <= kBarIdleFrames) return 1;
        if (idle >= kBarIdleFrames + kBarFadeFrames) return 0;
        return 1 - static_cast<float>(idle - kBarIdleFrames) / static_cast<float>(kBarFadeFrames);
    }
    bool BarShown() const { return BarAlpha() > 0.5f; }
    std::deque<InputEvent> events;    // the player's, since the last frame
};

RunViewer::RunViewer(World& world, Presentation& presentation, std::function<void(bool)> pauseRecording)
    : world_(world), presentation_(presentation), pauseRecording_(std::move(pauseRecording)) {}

RunViewer::~RunViewer() {
    // The game ends while a run is watched: its folder goes, the player's is the data folder again.
    if (!session_) return;
    std::error_code ec;
    std::filesystem::remove_all(session_->viewerFolder, ec);
    SetDataFolder(session_->liveDataFolder);
}

bool RunViewer::active() const { return session_ != nullptr; }

bool RunViewer::Start(Runs::RunToWatch run) {
    RunScript script;
    std::string error;
    const bool readable = ParseRunScript(run.recording, script, error, RunScriptLimits::Recording());
    if (!readable || !script.anchor || !script.frames || script.scene.empty() || !world_.HasScene(script.scene)) {
        Log("viewer: the run of " + run.matchId + " cannot be played: " +
            (error.empty() ? "it does not begin at a scene load of this game" : error));
        return false;
    }
    auto s = std::make_unique<Session>();
    s->run = std::move(run);
    s->startFrame = script.anchor->frame;
    s->endFrame = *script.frames;
    // The run's own data folder: the files it carries (its settings, its drawings), never the
    // player's.
    s->liveDataFolder = DataFolder();
    s->viewerFolder = MakeViewerFolder();
    if (!LayOutRunFiles(script, s->viewerFolder, error)) {
        Log("viewer: the run of " + s->run.matchId + " cannot be played: " + error);
        std::error_code ec;
        std::filesystem::remove_all(s->viewerFolder, ec);
        SetDataFolder(s->liveDataFolder);
        return false;
    }

    // The player's session, to come back to.
    s->liveAnchor = AnchorOf(world_.time());
    s->liveRandom = Random::SaveContext();
    s->width = Screen::width(), s->height = Screen::height(), s->dpi = Screen::dpi();
    s->liveScript = Input::Script();
    s->liveReport = RunReport::All();
    s->liveScene = world_.sceneName();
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
    // The player leaving the app or looking away pauses the viewer, not the run (whose own pauses
    // and looks away are recorded).
    world_.RedirectApplicationPauses([session](bool paused) {
        if (paused) session->paused = true;
    });
    world_.RedirectApplicationFocus([session](bool focused) {
        if (!focused) session->paused = true;
    });
    s->capture.emplace();  // the network off: the run's Send makes no request
    Haptics::SetEnabled(false);

    // A world as empty as a new one's, the bar over it, then the run from its scene load.
    world_.DestroyEverything();
    s->bar = viewer_bar::Build(world_);
    if (script.seed) Random::Seed(*script.seed);
    const std::string scene = script.scene;
    s->replayer.emplace(world_, std::move(script));
    world_.LoadSceneNow(scene);
    s->runWidth = Screen::width(), s->runHeight = Screen::height(), s->runDpi = Screen::dpi();
    Log("viewer: watching the run of " + s->run.matchId + " (" + Clock(s->endFrame - s->startFrame) + ")");
    session_ = std::move(s);
    return true;
}

void RunViewer::Frame() {
    Session& s = *session_;
    const bool draw = presentation_.backend().drawsFrames();
    ++s.screenFrames;
    // A scripted player's input goes to the bar at the frames of the screen.
    std::deque<InputEvent> due;
    s.liveScript.TakeDue(s.liveAnchor.frame + s.screenFrames,
                         s.liveAnchor.unscaledTime + static_cast<double>(s.screenFrames) * kFrameSeconds, due);
    for (InputEvent& e : due) s.events.push_back(std::move(e));

    // The window shows the run at its own size, letterboxed: the player's points become the run's.
    RenderBackend* screen = &presentation_.backend();
    const LetterboxBackend box(*screen, s.runWidth, s.runHeight);
    const bool boxed = screen->drawsFrames() && (screen->width() != s.runWidth || screen->height() != s.runHeight);
    auto at = [&](Vec2 p) { return boxed ? box.ToPicture(p) : p; };

    using T = InputEvent::Type;
    bool exit = false;
    for (const InputEvent& e : s.events) {
        if (e.type == T::TouchDown || e.type == T::MouseDown) {
            // A touch on a hidden bar only brings it back.
            s.pressed = s.BarShown() ? viewer_bar::ControlAt(s.bar, at(e.position)) : Control::None;
            s.touchedAt = s.screenFrames;
        }
        if (e.type == T::KeyDown && e.key == KeyCode::Escape) exit = true;
        if (e.type == T::KeyDown && e.key == KeyCode::Space) s.paused = !s.paused;
        if (e.type != T::TouchUp && e.type != T::MouseUp) continue;
        const Control c = viewer_bar::ControlAt(s.bar, at(e.position));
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
        if (!s.ended) Report();  // what was watched, before the rest of a fight plays unseen
        if (!s.run.theFightJustPlayed) return Finish();
        s.leaving = true;  // the rest of the fight plays unseen, then it goes on
        Audio::SetEffectsVolume(0);
    }

    viewer_bar::ShowState(s.bar, s.speed, s.paused);
    viewer_bar::Show(s.bar, s.BarAlpha());
    Audio::SetInBackground(s.paused && !s.leaving);
    const uint64_t now = world_.time().frameCount;
    const int steps = s.leaving ? kCatchUpFrames : s.paused || s.ended ? 0 : s.speed;
    const uint64_t toPlay = std::min<uint64_t>(static_cast<uint64_t>(steps), s.endFrame > now ? s.endFrame - now : 0);
    LetterboxBackend picture(*screen, s.runWidth, s.runHeight);
    RenderBackend* drawn = boxed ? static_cast<RenderBackend*>(&picture) : screen;
    for (uint64_t i = 0; i < toPlay; ++i) {
        // The run keeps its screen, whatever the window did meanwhile; it changes only as recorded.
        Screen::SetSize(s.runWidth, s.runHeight);
        Screen::SetDpi(s.runDpi);
        presentation_.SetBackend(draw && !s.leaving && i + 1 == toPlay ? drawn : nullptr);
        world_.Step(static_cast<float>(kFrameSeconds));
        s.runWidth = Screen::width(), s.runHeight = Screen::height(), s.runDpi = Screen::dpi();
    }
    if (!s.ended && world_.time().frameCount >= s.endFrame) {
        s.ended = true;
        s.touchedAt = s.screenFrames;  // the bar says "The end" for a while
        if (!s.leaving) Report();
    }
    if (s.leaving && s.ended) {
        presentation_.SetBackend(screen);
        return Finish();
    }
    if (s.bar.clock) {
        const uint64_t at = world_.time().frameCount - s.startFrame, of = s.endFrame - s.startFrame;
        s.bar.clock->text = s.leaving ? "Back to the fight..." : s.ended ? "The end " + Clock(of) : Clock(at) + " / " + Clock(of);
    }
    if (draw && toPlay == 0) {
        presentation_.SetBackend(drawn);
        presentation_.DrawNow();
    }
    presentation_.SetBackend(screen);
}

void RunViewer::Report() {
    Session& s = *session_;
    s.watched = {{"match_id", s.run.matchId},
                 {"frames", world_.time().frameCount},
                 {"state", WorldDigest(world_)},
                 {"complete", world_.time().frameCount >= s.endFrame}};
    if (const uint64_t at = s.replayer ? s.replayer->divergedAt() : 0) s.watched["replay_diverged_at"] = at;
    Log("viewer: the run of " + s.run.matchId + " played to frame " + std::to_string(world_.time().frameCount) +
        " of " + std::to_string(s.endFrame) + ", state " + s.watched["state"].get<std::string>());
}

void RunViewer::Finish() {
    Session& s = *session_;
    s.replayer.reset();
    s.capture.reset();  // the network on again (the screen coming back downloads its board)
    if (s.run.theFightJustPlayed) BackToTheFight();
    else BackToTheScreen();

    // The player's own session again.
    Screen::SetSize(s.width, s.height);
    Screen::SetDpi(s.dpi);
    Input::SetFeedRedirect(nullptr);
    world_.RedirectApplicationPauses(nullptr);
    world_.RedirectApplicationFocus(nullptr);
    Input::Reset();
    Input::Script().Append(s.liveScript);
    std::error_code ec;
    std::filesystem::remove_all(s.viewerFolder, ec);
    Arcwyn::SoundSettings::Apply();
    Audio::SetInBackground(false);
    RunReport::All() = s.liveReport;
    RunReport::Set("watched", s.watched);
    Runs::SetWatching(false);
    Runs::RunSender::Shared().SetPaused(false);
    if (!s.run.theFightJustPlayed) {
        pauseRecording_(false);  // before the screen is loaded, so that its load is recorded
        world_.LoadSceneNow(s.liveScene);
    }
    session_.reset();
}

// Back to the screen the run was asked from, loaded again, with the session's clock and
// generators as they were: the frames watched count on, so the recording of the session stays in
// order.
void RunViewer::BackToTheScreen() {
    Session& s = *session_;
    world_.DestroyEverything();
    RunAnchor back = s.liveAnchor;
    back.frame += s.screenFrames;
    back.unscaledTime += static_cast<double>(s.screenFrames) * kFrameSeconds;
    ApplyAnchor(back, world_.time());  // its carried state goes into the viewer's folder, still in use
    Random::RestoreContext(s.liveRandom);
    LeaveTheViewerFolder();
}

// Back into the fight: the run played is the fight up to the frame of the Watch, so the world is
// the fight as the player left it. Texts a leaderboard answer wrote (the result line) come back
// as they were.
void RunViewer::BackToTheFight() {
    Session& s = *session_;
    world_.Destroy(s.bar.root);
    std::vector<Text*> labels;
    const Texts now = TextsOf(world_, &labels);
    const bool sameTree = now.size() == s.liveTexts.size() &&
                          std::equal(now.begin(), now.end(), s.liveTexts.begin(),
                                     [](const auto& a, const auto& b) { return a.first == b.first; });
    if (sameTree)
        for (size_t i = 0; i < labels.size(); ++i) labels[i]->text = s.liveTexts[i].second;
    const std::string digest = WorldDigest(world_);
    if (digest != s.liveDigest)
        Log("viewer: the fight came back in another state (" + digest + ", it was " + s.liveDigest + ")");
    CarriedState::RestoreAll(s.liveAnchor.carried);
    Random::RestoreContext(s.liveRandom);
    LeaveTheViewerFolder();
    if (auto* fight = Runs::FightRecording::Current()) fight->Rebind(world_.sceneGeneration());
    pauseRecording_(false);
}

void RunViewer::LeaveTheViewerFolder() {
    Session& s = *session_;
    SetDataFolder(s.liveDataFolder);
    Prefs::Reload();
}
