#include "services/runs/watch_request.h"

namespace Runs {

namespace {
std::optional<RunToWatch> g_request;
bool g_watching = false;
}  // namespace

void RequestWatch(RunToWatch run) {
    if (g_watching) return;
    g_request = std::move(run);
}

std::optional<RunToWatch> TakeWatchRequest() {
    std::optional<RunToWatch> taken;
    taken.swap(g_request);
    return taken;
}

void SetWatching(bool watching) {
    g_watching = watching;
    if (watching) g_request.reset();
}

bool Watching() { return g_watching; }

}  // namespace Runs
