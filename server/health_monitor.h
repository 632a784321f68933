#pragma once
// Asks the database, on a thread of its own, whether it answers, so that a health check never
// waits on it: the answer is what the last probe found, and a probe that is overdue (the
// database stalled mid-probe) counts as no answer.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace leaderboard {

class HealthMonitor {
public:
    using Clock = std::chrono::steady_clock;
    // `ping` must itself give up after `timeout`. The first probe runs before the constructor returns.
    HealthMonitor(std::function<bool()> ping, std::chrono::milliseconds interval, std::chrono::milliseconds timeout);
    ~HealthMonitor();
    HealthMonitor(const HealthMonitor&) = delete;
    HealthMonitor& operator=(const HealthMonitor&) = delete;

    bool DatabaseAnswers() const;

private:
    void Probe();
    const std::function<bool()> ping_;
    const std::chrono::milliseconds interval_, timeout_;
    std::atomic<int64_t> lastAnswerAt_{0};  // steady clock, nanoseconds; 0 = never
    std::atomic<bool> lastOk_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace leaderboard
