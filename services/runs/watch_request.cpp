/*
 * Keeps one pending watch request and a watching flag for the whole process: asking fills the
 * slot, taking empties it, and the flag shuts out new requests.
 */
#include "services/runs/watch_request.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/runs/fight_recording.h"

namespace Runs {

namespace {
std::optional<RunToWatch> g_request;
bool g_watching = false;
}  // namespace

void RequestWatch(RunToWatch run) {
    if (g_watching) return;
    g_request = std::move(run);
}

bool RequestWatchOfThisFight(const std::string& matchId) {
    const FightRecording* fight = FightRecording::Current();
    const engine::World* world = engine::World::Current();
    // Differing generations mean the recording belongs to another scene than the current one.
    if (g_watching || !fight || !world || fight->generation() != world->sceneGeneration()) {
        engine::Log("watch: this fight has no recording to watch");
        return false;
    }
    auto recording = fight->Snapshot(world->time().frameCount);
    if (!recording) return false;
    RequestWatch({std::move(*recording), matchId, true});
    return true;
}

std::optional<RunToWatch> TakeWatchRequest() {
    std::optional<RunToWatch> taken;
    // Swapping empties the slot; a plain move would leave it engaged, and the next call would
    // return a moved-from request.
    taken.swap(g_request);
    return taken;
}

void SetWatching(bool watching) {
    g_watching = watching;
    // Drops a request still pending, so it cannot start another run afterwards.
    if (watching) g_request.reset();
}

bool Watching() { return g_watching; }

}  // namespace Runs
