#pragma once
// Group commit: adds that wait at the same moment are handed to one writer thread, which
// stores them in one transaction (one disk sync for all), and each caller returns only once
// that transaction is durable. A caller alone is written at once. Under concurrent load the
// writer waits up to 10 ms for as many adds as its last transaction held, since those
// clients come back together. Two adds of one match id never share a transaction, so the
// second sees the first.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/store/score_store.h"

namespace leaderboard {

class GroupCommit {
public:
    // Stores `entries` of one season in one transaction; one result per entry, in order.
    // Throws StoreError; then none of them is stored.
    using WriteBatch = std::function<std::vector<SaveResult>(int season, const std::vector<Entry>& entries)>;

    GroupCommit(WriteBatch write, size_t maxBatch, std::chrono::milliseconds timeout);
    ~GroupCommit();
    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Waits at most the time-out. A time-out before the writer took the entry leaves it unsaved;
    // one while its transaction runs leaves it saved or not, never half (a resend tells).
    SaveResult Save(int season, const Entry& entry);

    // Transactions written so far, and the scores they held.
    WriteCounts counts() const;

private:
    struct Pending;
    void Write();
    const WriteBatch write_;
    const size_t maxBatch_;
    const std::chrono::milliseconds timeout_;
    mutable std::mutex mutex_;
    std::condition_variable work_, done_;
    std::deque<std::shared_ptr<Pending>> queue_;
    bool stopping_ = false;
    WriteCounts counts_;
    std::thread writer_;
};

}  // namespace leaderboard
