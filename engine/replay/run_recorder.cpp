#include "engine/replay/run_recorder.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/replay/frame_hooks.h"
#include "engine/replay/run_files.h"
#include "engine/render/screen.h"
#include "engine/replay/run_script.h"
#include "engine/replay/world_digest.h"

namespace engine {

struct RunRecorder::Hooks {
    World* world = nullptr;  // null once the recorder is gone: the world's hooks do nothing
    std::vector<RecordingSink*> sinks;
    uint64_t checkEvery = 60;
    bool inFrame = false;
    // Kept because the world raises frameCount between the Begin and End hooks: in mid-frame,
    // frameCount + 1 could already name the next frame.
    uint64_t runningFrame = 0;
    // False until the first frame, so that one always records the screen.
    bool screenKnown = false;
    int width = 0, height = 0;
    float dpi = 0;

    void Line(const std::string& line) {
        for (RecordingSink* s : sinks) s->Line(line);
    }
    // The frame that is running (from its first hook on), or, between frames, the next one.
    uint64_t frame() const { return inFrame ? runningFrame : world->time().frameCount + 1; }

    void Begin() {
        inFrame = true;
        const uint64_t f = runningFrame = world->time().frameCount + 1;
        for (RecordingSink* s : sinks) s->FrameBegins(f);
        if (!screenKnown || width != Screen::width() || height != Screen::height() || dpi != Screen::dpi()) {
            screenKnown = true;
            width = Screen::width(), height = Screen::height(), dpi = Screen::dpi();
            Line(RunLine::Screen(f, width, height, dpi));
        }
    }

    void End() {
        const uint64_t f = world->time().frameCount;
        // Zero turns the checks off and must not reach the modulo; with 60, frames 60, 120 and so
        // on are checked.
        if (checkEvery > 0 && f % checkEvery == 0) Line(RunLine::Check(f, WorldDigest(*world)));
        for (RecordingSink* s : sinks) s->FrameEnded(f);
        inFrame = false;
    }

    // Of move, move, down it writes the second move and the down; of move, down, move it writes
    // all three.
    void Arrived(uint64_t f, const std::deque<InputEvent>& events) {
        using T = InputEvent::Type;
        for (size_t i = 0; i < events.size(); ++i) {
            // Of mouse moves in a row only the last counts: each one only sets the position.
            if (events[i].type == T::MouseMove && i + 1 < events.size() && events[i + 1].type == T::MouseMove) continue;
            Line(RunLine::Event(f, events[i]));
        }
    }

    // A start line and what a replay from it needs besides the input: the seed, the game's
    // version, the data folder's files the game reads, and (at the next frame) the screen.
    void SceneLoad(const std::string& scene) {
        const TimeState& t = world->time();
        const std::string line = t.frameCount == 0 ? RunLine::Scene(scene) : RunLine::Load(scene, AnchorOf(t));
        for (RecordingSink* s : sinks) s->Start(line);
        Line(RunLine::Seed(Random::runSeed()));
        if (!GameVersion().empty()) Line(RunLine::Version(GameVersion()));
        for (const auto& [name, content] : CarriedFiles::Read(DataFolder())) Line(RunLine::File(name, content));
        // The screen the scene is built for, with its load: a replay that begins here builds it
        // the same (the scene lays out and measures drawings by it).
        screenKnown = true;
        width = Screen::width(), height = Screen::height(), dpi = Screen::dpi();
        Line(RunLine::Screen(t.frameCount, width, height, dpi));
    }
};

RunRecorder::RunRecorder(World& world, uint64_t checkEvery) : hooks_(std::make_shared<Hooks>()) {
    hooks_->world = &world;
    hooks_->checkEvery = checkEvery;
    HookFrameEnds(world, hooks_);
    const auto live = LiveHooks(hooks_);
    world.AddSceneLoadHook([live](const std::string& scene) {
        if (Hooks* h = live()) h->SceneLoad(scene);
    });
    world.AddPauseHook([live](bool paused) {
        if (Hooks* h = live()) h->Line(RunLine::AppPause(h->frame(), paused));
    });
    world.AddFocusHook([live](bool focused) {
        if (Hooks* h = live()) h->Line(RunLine::AppFocus(h->frame(), focused));
    });
    Input::SetArrivalListener([live](uint64_t f, const std::deque<InputEvent>& events) {
        if (Hooks* h = live()) h->Arrived(f, events);
    });
    Random::SetClockSeedListener([live](uint64_t seed) {
        if (Hooks* h = live()) h->Line(RunLine::Clock(h->frame(), seed));
    });
    WallClock::SetDateListener([live](const std::string& date) {
        if (Hooks* h = live()) h->Line(RunLine::Date(h->frame(), date));
    });
}

RunRecorder::~RunRecorder() {
    hooks_->world = nullptr;
    Input::SetArrivalListener(nullptr);
    Random::SetClockSeedListener(nullptr);
    WallClock::SetDateListener(nullptr);
}

void RunRecorder::AddSink(RecordingSink* sink) { hooks_->sinks.push_back(sink); }

// Takes out every entry of the sink, even if it was added twice.
void RunRecorder::RemoveSink(RecordingSink* sink) { std::erase(hooks_->sinks, sink); }

}  // namespace engine
