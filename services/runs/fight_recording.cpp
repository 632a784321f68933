#include "services/runs/fight_recording.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/replay/run_script.h"

namespace Runs {

namespace {

FightRecording* g_current = nullptr;

bool IsFightScene(const std::string& scene) {
    return std::any_of(std::begin(FightRecording::kFightScenes), std::end(FightRecording::kFightScenes),
                       [&](const char* name) { return scene == name; });
}

// The frame a line is for ("frame N ..."), else nothing.
std::optional<uint64_t> FrameOf(std::string_view line) {
    constexpr std::string_view kFrame = "frame ";
    if (!line.starts_with(kFrame)) return std::nullopt;
    uint64_t n = 0;
    size_t i = kFrame.size();
    if (i >= line.size() || line[i] < '0' || line[i] > '9') return std::nullopt;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) n = n * 10 + static_cast<uint64_t>(line[i] - '0');
    return n;
}

bool IsCheckLine(std::string_view line) {
    const size_t space = line.find(' ', std::strlen("frame "));
    return space != std::string_view::npos && line.substr(space + 1).starts_with("check ");
}

}  // namespace

std::string SceneOfStartLine(const std::string& line) {
    constexpr std::string_view kScene = "scene ";
    const std::string_view l = line;
    if (l.starts_with(kScene)) return std::string(l.substr(kScene.size()));
    if (!FrameOf(l)) return "";
    const size_t load = l.find(" load ");
    if (load == std::string_view::npos) return "";
    const std::string_view rest = l.substr(load + std::strlen(" load "));
    return std::string(rest.substr(0, rest.find(' ')));
}

FightRecording::FightRecording(size_t maxBytes) : maxBytes_(maxBytes) {
    if (!g_current) g_current = this;
}

FightRecording::~FightRecording() {
    if (g_current == this) g_current = nullptr;
}

FightRecording* FightRecording::Current() { return g_current; }

void FightRecording::Start(const std::string& line) {
    const std::string scene = SceneOfStartLine(line);
    if (!IsFightScene(scene)) {
        Drop();
        return;
    }
    // A run that begins in the fight (frame 0) has a plain scene line; the fight's recording
    // starts at a load line all the same, so that it carries the state a replay needs (the
    // player's settings and drawings) whichever way the fight was entered.
    engine::World* world = engine::World::Current();
    if (!world) return;
    Begin(scene, line.starts_with("scene ") ? engine::RunLine::Load(scene, engine::AnchorOf(world->time())) : line);
}

void FightRecording::Begin(const std::string& scene, const std::string& loadLine) {
    Drop();
    scene_ = scene;
    generation_ = engine::World::Current()->sceneGeneration();
    // What a replay needs besides follows from the recorder: the seed, the game's version, the
    // files of the data folder the fight reads, the screen it is built for.
    lines_ = "# arcwyn recording\n" + loadLine + "\n";
}

void FightRecording::Drop() {
    scene_.clear();
    lines_.clear();
    lines_.shrink_to_fit();
    overflowed_ = false;
}

void FightRecording::Line(const std::string& line) {
    if (!kept()) return;
    // Room is left for the line that closes a snapshot ("frames N"), so a snapshot is within the cap.
    constexpr size_t kClosingLine = 32;
    if (lines_.size() + line.size() + 1 + kClosingLine > maxBytes_) {
        engine::Log("fight recording: the fight outgrew " + std::to_string(maxBytes_ >> 20) +
                    " MiB; its score will be sent without its run");
        lines_.clear();
        lines_.shrink_to_fit();
        overflowed_ = true;
        return;
    }
    lines_ += line;
    lines_ += '\n';
}

std::optional<std::string> FightRecording::Snapshot(uint64_t lastFrame, uint64_t checksUntil) const {
    if (!kept()) return std::nullopt;
    std::string out;
    out.reserve(lines_.size() + 32);
    for (size_t at = 0; at < lines_.size();) {
        const size_t end = lines_.find('\n', at);
        const std::string_view line(lines_.data() + at, end - at);
        at = end + 1;
        const auto frame = FrameOf(line);
        if (frame && *frame > lastFrame) break;  // lines come in frame order
        if (frame && *frame > checksUntil && IsCheckLine(line)) continue;
        out.append(line);
        out += '\n';
    }
    out += engine::RunLine::Frames(lastFrame) + "\n";
    return out;
}

}  // namespace Runs
