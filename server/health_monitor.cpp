/*
 * Runs the database probe in a loop on its own thread and passes the result to readers through two
 * atomics, so asking takes no lock.
 */
#include "server/health_monitor.h"

namespace leaderboard {

HealthMonitor::HealthMonitor(std::function<bool()> ping, std::chrono::milliseconds interval,
                             std::chrono::milliseconds fresh)
    : ping_(std::move(ping)), interval_(interval), fresh_(fresh) {
    Probe();
    thread_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        while (!wake_.wait_for(lock, interval_, [this] { return stopping_; })) {
            // Unlocked during the probe so the destructor can set stopping_ meanwhile; the wait's
            // predicate then sees it without sleeping. The join still waits for a running ping.
            lock.unlock();
            Probe();
            lock.lock();
        }
    });
}

HealthMonitor::~HealthMonitor() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void HealthMonitor::Probe() {
    const bool ok = ping_();
    lastOk_ = ok;
    if (ok) lastSuccessAt_ = Clock::now().time_since_epoch().count();
}

bool HealthMonitor::DatabaseAnswers() const {
    const int64_t at = lastSuccessAt_;
    if (!lastOk_ || at == 0) return false;
    return Clock::now() - Clock::time_point(Clock::duration(at)) <= fresh_;
}

}  // namespace leaderboard
