#pragma once
// Database connections handed out one request at a time, opened as they are first needed, up
// to a maximum. Connections of SQLite and libpq must not be used by two threads at once; the
// pool makes sure of that. Waiting for a free one is bounded.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/store/score_store.h"

namespace leaderboard {

template <class Connection>
class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(pool), connection_(std::move(c)) {}
        ~Lease() { pool_.Return(std::move(connection_)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() const { return *connection_; }
        Connection* operator->() const { return connection_.get(); }

    private:
        ConnectionPool& pool_;
        std::unique_ptr<Connection> connection_;
    };

    // `open` makes a new connection (and may throw StoreError).
    ConnectionPool(std::function<std::unique_ptr<Connection>()> open, size_t max) : open_(std::move(open)), max_(max) {}

    // Throws StoreError when none is free within `wait`, or a new one cannot be opened.
    Lease Acquire(std::chrono::milliseconds wait) {
        std::unique_lock lock(mutex_);
        if (idle_.empty() && opened_ < max_) {
            ++opened_;
            lock.unlock();
            try {
                return Lease(*this, open_());
            } catch (...) {
                lock.lock();
                --opened_;
                throw;
            }
        }
        if (!available_.wait_for(lock, wait, [this] { return !idle_.empty(); }))
            throw StoreError("no database connection was free within " + std::to_string(wait.count()) + " ms");
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }

private:
    void Return(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        available_.notify_one();
    }
    const std::function<std::unique_ptr<Connection>()> open_;
    const size_t max_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t opened_ = 0;
};

}  // namespace leaderboard
