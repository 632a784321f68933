#pragma once
// Verified runs' recordings (gzip) recently served, kept like the rendered board: for its
// max age, so that the top run watched by many players reads the database once in a while. A
// verified run never changes; the age only bounds how long a run an operator takes back stays
// out there. Holds at most kMaxRuns recordings, the oldest going first.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace leaderboard {

class RunCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kMaxRuns = 32;

    explicit RunCache(std::chrono::milliseconds maxAge) : maxAge_(maxAge) {}
    std::shared_ptr<const std::string> Peek(const std::string& matchId, Clock::time_point now = Clock::now());
    void Keep(const std::string& matchId, std::shared_ptr<const std::string> gzip, Clock::time_point now = Clock::now());

private:
    struct Slot {
        std::shared_ptr<const std::string> gzip;
        Clock::time_point madeAt;
    };
    const std::chrono::milliseconds maxAge_;
    std::mutex mutex_;
    std::map<std::string, Slot> slots_;
};

}  // namespace leaderboard
