#pragma once
// The threads that run requests which may wait on the database, with a bounded queue: when
// every thread is busy and the queue is full, a request is refused at once instead of waiting.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace leaderboard {

class RequestWorkers {
public:
    RequestWorkers(int threads, size_t queueLimit);
    ~RequestWorkers();  // runs what is queued, then joins
    RequestWorkers(const RequestWorkers&) = delete;
    RequestWorkers& operator=(const RequestWorkers&) = delete;

    // False (and `task` is dropped) when the queue is full.
    bool TrySubmit(std::function<void()> task);

private:
    void Work();
    const size_t queueLimit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace leaderboard
