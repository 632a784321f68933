/*
 * Keeps compressed recordings by match id until they reach maxAge_, counted from when they were
 * stored, not last read. Callers share ownership, so a recording being sent outlives its eviction.
 */
#include "server/run_cache.h"

#include <algorithm>

namespace leaderboard {

std::shared_ptr<const std::string> RunCache::Peek(const std::string& matchId, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const auto it = slots_.find(matchId);
    if (it == slots_.end()) return nullptr;
    if (now - it->second.madeAt >= maxAge_) {
        slots_.erase(it);
        return nullptr;
    }
    return it->second.gzip;
}

void RunCache::Keep(const std::string& matchId, std::shared_ptr<const std::string> gzip, Clock::time_point now) {
    if (maxAge_.count() <= 0) return;
    std::lock_guard lock(mutex_);
    // Replacing a match already held needs no room, so nothing is evicted for it.
    if (slots_.size() >= kMaxRuns && !slots_.count(matchId)) {
        const auto oldest = std::min_element(slots_.begin(), slots_.end(),
                                             [](const auto& a, const auto& b) { return a.second.madeAt < b.second.madeAt; });
        slots_.erase(oldest);
    }
    slots_[matchId] = {std::move(gzip), now};
}

}  // namespace leaderboard
