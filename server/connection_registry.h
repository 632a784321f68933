#pragma once
// Counts the open connections, overall and per client address (IPv6 by its prefix: see
// AddressGroup), and picks who gives way when the table is full, so that a full table never
// turns a new client away while others only hang on:
//   1. connections idle in keep-alive, the longest idle first;
//   2. connections still in their TLS handshake or request head, the slowest first: the most
//      time spent per byte received (a client that trickles one byte a second, or sends nothing);
//   3. connections sending a request body, the slowest first in the same way.
// A connection whose request is being answered never gives way. Thread-safe.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace leaderboard {

class ConnectionRegistry {
public:
    using Clock = std::chrono::steady_clock;
    enum class Admission { Admitted, TooManyFromAddress, Full };

    // Where a connection stands, set by the connection itself as it goes (no lock), read when
    // choosing who gives way.
    class Progress {
    public:
        enum class Stage : uint8_t { Idle, Head, Body, Answering };
        // Idle in keep-alive.
        void Idle(Clock::time_point now = Clock::now()) { Enter(Stage::Idle, now); }
        // Waiting for (or receiving) a request head, or in the TLS handshake.
        void Head(Clock::time_point now = Clock::now()) { Enter(Stage::Head, now); }
        void Body(Clock::time_point now = Clock::now()) { Enter(Stage::Body, now); }
        // Handled or answered: never given way.
        void Answering() { stage_ = Stage::Answering; }
        // Bytes of the request received in this stage.
        void Received(size_t bytes) { bytes_.fetch_add(bytes, std::memory_order_relaxed); }

        Stage stage() const { return stage_; }
        Clock::time_point since() const { return Clock::time_point(Clock::duration(since_.load())); }
        uint64_t bytes() const { return bytes_; }

    private:
        void Enter(Stage stage, Clock::time_point now) {
            since_ = now.time_since_epoch().count();
            bytes_ = 0;
            stage_ = stage;
        }
        std::atomic<Stage> stage_{Stage::Head};
        std::atomic<int64_t> since_{Clock::now().time_since_epoch().count()};
        std::atomic<uint64_t> bytes_{0};
    };
    struct Ticket {
        Admission admission = Admission::Full;
        std::shared_ptr<Progress> progress;  // when admitted
    };

    // `unlimitedAddresses` (trusted proxies) are not held to the per-address cap.
    ConnectionRegistry(size_t maxConnections, size_t maxPerAddress, int ipv6PrefixBits,
                       std::set<std::string> unlimitedAddresses = {});

    // Registers a new connection from `address` (a NormalAddress), in its head stage. When the
    // table is full, the connections that give way first (a small batch of them, so that a
    // table under attack is not searched for every new connection) have their `close` called
    // (outside the lock) and leave the table at once.
    Ticket Admit(uint64_t id, const std::string& address, std::function<void()> close,
                 Clock::time_point now = Clock::now());
    void Remove(uint64_t id);
    // Lowers (or raises) the cap, before any connection is admitted.
    void SetMaxConnections(size_t maxConnections) { maxConnections_ = maxConnections; }
    // Calls `close` of every idle connection (on shutdown); they leave the table.
    void CloseIdle();

    size_t open() const;
    size_t openFrom(const std::string& address) const;
    size_t evicted() const { return evicted_; }

private:
    struct Slot {
        uint64_t id;
        std::string group;
        std::function<void()> close;
        std::shared_ptr<Progress> progress;
    };
    // Fills `closers` with the `count` connections that give way first (fewer if fewer may).
    void EvictLocked(size_t count, Clock::time_point now, std::vector<std::function<void()>>& closers);
    void EraseLocked(size_t index);
    size_t maxConnections_;
    const size_t maxPerAddress_;
    const int ipv6PrefixBits_;
    const std::set<std::string> unlimited_;
    mutable std::mutex mutex_;
    std::vector<Slot> slots_;                       // dense, for the search
    std::unordered_map<uint64_t, size_t> indexOf_;  // id -> place in slots_
    std::unordered_map<std::string, size_t> perGroup_;
    std::atomic<size_t> evicted_{0};
};

}  // namespace leaderboard
