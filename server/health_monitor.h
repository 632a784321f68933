#pragma once
// Asks the database, on a thread of its own, whether it answers, so that a health check never
// waits on it: the answer is what the probes found, and the database counts as answering only
// while a probe has succeeded within the last `fresh` (a database that stalls mid-probe turns
// the health check down within that time, however long the probe itself may wait).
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
    // Probes every `interval`; `ping` must itself give up in time (the database time-out). The
    // first probe runs before the constructor returns.
    HealthMonitor(std::function<bool()> ping, std::chrono::milliseconds interval, std::chrono::milliseconds fresh);
    ~HealthMonitor();
    HealthMonitor(const HealthMonitor&) = delete;
    HealthMonitor& operator=(const HealthMonitor&) = delete;

    bool DatabaseAnswers() const;

private:
    void Probe();
    const std::function<bool()> ping_;
    const std::chrono::milliseconds interval_, fresh_;
    std::atomic<int64_t> lastSuccessAt_{0};  // steady clock, nanoseconds, when the last good probe ended; 0 = never
    std::atomic<bool> lastOk_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace leaderboard
