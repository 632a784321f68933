#pragma once
// Counts the open connections, overall and per client address, and picks which one gives way
// when the server is full: the connection idle longest in keep-alive is closed to make room for
// a new one; with none idle, the new one is refused. Thread-safe.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

namespace leaderboard {

class ConnectionRegistry {
public:
    using Clock = std::chrono::steady_clock;
    enum class Admission { Admitted, TooManyFromAddress, Full };

    // Set by the connection itself, without a lock, as it goes idle and busy again.
    class IdleMark {
    public:
        void Idle(Clock::time_point now = Clock::now()) { since_ = now.time_since_epoch().count() | 1; }
        void Busy() { since_ = 0; }
        bool idle() const { return since_ != 0; }
        int64_t since() const { return since_; }

    private:
        std::atomic<int64_t> since_{0};
    };
    struct Ticket {
        Admission admission = Admission::Full;
        std::shared_ptr<IdleMark> mark;  // when admitted
    };

    // `unlimitedAddresses` (trusted proxies) are not held to the per-address cap.
    ConnectionRegistry(size_t maxConnections, size_t maxPerAddress, std::set<std::string> unlimitedAddresses = {});

    // Registers a new connection (busy). When the server is full, the longest-idle connection's
    // `close` is called (outside the lock) and it leaves the registry at once.
    Ticket Admit(uint64_t id, const std::string& address, std::function<void()> close);
    void Remove(uint64_t id);
    // Calls `close` of every idle connection (on shutdown); they leave the registry.
    void CloseIdle();

    size_t open() const;
    size_t openFrom(const std::string& address) const;

private:
    struct Slot {
        std::string address;
        std::function<void()> close;
        std::shared_ptr<IdleMark> mark;
    };
    void EraseLocked(std::unordered_map<uint64_t, Slot>::iterator it);
    const size_t maxConnections_, maxPerAddress_;
    const std::set<std::string> unlimited_;
    mutable std::mutex mutex_;
    std::unordered_map<uint64_t, Slot> slots_;
    std::unordered_map<std::string, size_t> perAddress_;
};

}  // namespace leaderboard
