/*
 * Limits each address group to perMinute_ accepted submissions per sliding minute, holding their
 * times oldest first. With a limit of 2, calls at 0 s and 20 s pass, 40 s is refused and 60 s
 * passes.
 */
#include "server/rate_limiter.h"

#include "server/client_address.h"

namespace leaderboard {

namespace {
constexpr auto kWindow = std::chrono::minutes(1);
}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
    if (perMinute_ <= 0) return true;
    std::lock_guard lock(mutex_);
    // Runs before the reference below is taken, because the sweep may erase that very entry.
    ForgetIdle(now);
    auto& times = recent_[AddressGroup(address, ipv6PrefixBits_)];
    while (!times.empty() && now - times.front() >= kWindow) times.pop_front();
    if (static_cast<int>(times.size()) >= perMinute_) return false;
    times.push_back(now);
    return true;
}

// Keeps memory bounded by the addresses seen in the last minute.
void RateLimiter::ForgetIdle(Clock::time_point now) {
    if (now - lastSweep_ < kWindow) return;
    lastSweep_ = now;
    for (auto it = recent_.begin(); it != recent_.end();) {
        if (it->second.empty() || now - it->second.back() >= kWindow) it = recent_.erase(it);
        else ++it;
    }
}

}  // namespace leaderboard
