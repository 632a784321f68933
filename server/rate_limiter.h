#pragma once
// Counts submissions per client address over a sliding minute; IPv6 clients per network of a
// prefix (AddressGroup), since one host owns a whole /64.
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
    RateLimiter(int perMinute, int ipv6PrefixBits) : perMinute_(perMinute), ipv6PrefixBits_(ipv6PrefixBits) {}
    // Records one attempt from `address` (a NormalAddress) at `now`; false when its group is over its limit.
    bool Allow(const std::string& address, Clock::time_point now = Clock::now());

private:
    void ForgetIdle(Clock::time_point now);
    const int perMinute_, ipv6PrefixBits_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<Clock::time_point>> recent_;
    Clock::time_point lastSweep_{};
};

}  // namespace leaderboard
