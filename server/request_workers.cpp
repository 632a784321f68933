/*
 * Runs submitted tasks on a fixed set of threads, which take them from one shared queue in order
 * of arrival.
 */
#include "server/request_workers.h"

namespace leaderboard {

RequestWorkers::RequestWorkers(int threads, size_t queueLimit) : queueLimit_(queueLimit) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

RequestWorkers::~RequestWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

bool RequestWorkers::TrySubmit(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (queue_.size() >= queueLimit_) return false;
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

void RequestWorkers::Work() {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // The wait ends with an empty queue only when stopping, so tasks still queued are run
            // before the threads leave.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        // Runs with the mutex released, so other threads can queue and take tasks meanwhile.
        task();
    }
}

}  // namespace leaderboard
