#pragma once
// Counts submissions per client address over a sliding minute.
#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace leaderboard {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    // `perMinute` of 0 allows everything.
    explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}
    // Records one attempt from `address` at `now`; false when the address is over its limit.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    void ForgetIdle(Clock::time_point now);
    const int perMinute_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
    Clock::time_point lastSweep_{};
};

}  // namespace leaderboard
