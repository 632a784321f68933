/*
 * Each caller queues a shared record and sleeps on done_, while one writer thread moves records
 * from the queue into a batch, stores them through write_ and hands every caller its result or the
 * error. mutex_ guards the queue, the record states and the counts, and is released while write_
 * runs.
 */
#include "server/store/group_commit.h"

#include <algorithm>
#include <optional>
#include <set>

namespace leaderboard {

namespace {
// The longest an add waits for company; well under what a player notices.
constexpr std::chrono::milliseconds kGatherWindow{10};
}  // namespace

// Shared by caller and writer, since a caller may time out while its entry is being written. A
// record is in queue_ exactly while it is Queued; both change together under mutex_.
struct GroupCommit::Pending {
    enum class State { Queued, Writing, Done };
    int season = 0;
    Entry entry;
    State state = State::Queued;
    SaveResult result;
    std::optional<std::string> error;
};

// A batch size of 0 is raised to 1, as the writer would otherwise loop on empty batches.
GroupCommit::GroupCommit(WriteBatch write, size_t maxBatch, std::chrono::milliseconds timeout)
    : write_(std::move(write)), maxBatch_(std::max<size_t>(1, maxBatch)), timeout_(timeout),
      writer_([this] { Write(); }) {}

// The writer leaves only once the queue is empty, so entries still queued are written before join
// returns.
GroupCommit::~GroupCommit() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    work_.notify_all();
    writer_.join();
}

SaveResult GroupCommit::Save(int season, const Entry& entry) {
    auto pending = std::make_shared<Pending>();
    pending->season = season;
    pending->entry = entry;
    std::unique_lock lock(mutex_);
    queue_.push_back(pending);
    work_.notify_one();
    const bool finished = done_.wait_for(lock, timeout_, [&] { return pending->state == Pending::State::Done; });
    if (!finished) {
        const std::string waited = std::to_string(timeout_.count()) + " ms";
        // Still Queued means still in queue_, so the find succeeds, and erasing it guarantees that
        // the writer never stores it.
        if (pending->state == Pending::State::Queued) {
            queue_.erase(std::find(queue_.begin(), queue_.end(), pending));
            throw StoreError("the database did not take the score within " + waited + "; it was not saved");
        }
        throw StoreError("the database did not confirm the score within " + waited);
    }
    if (pending->error) throw StoreError(*pending->error);
    return pending->result;
}

WriteCounts GroupCommit::counts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

void GroupCommit::Write() {
    std::unique_lock lock(mutex_);
    size_t lastBatch = 1;
    while (true) {
        work_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Awake with an empty queue means stopping_ is set.
        if (queue_.empty()) return;
        // Under concurrent load the clients of the last batch come back at about the same time:
        // wait a moment for as many, so they share one sync. A lone client never waits.
        if (lastBatch > 1 && queue_.size() < lastBatch) {
            // After a batch of 8 with 3 now queued, this waits up to 10 ms for 5 more.
            work_.wait_for(lock, kGatherWindow, [&] { return stopping_ || queue_.size() >= lastBatch; });
            lastBatch = 1;
            if (queue_.empty()) continue;  // those that waited gave up meanwhile
        }
        // The oldest entry's season, up to the batch size, one entry per match id.
        std::vector<std::shared_ptr<Pending>> batch;
        // Queued ids A, B, A of one season give the batch A, B; the second A keeps its place for a
        // later transaction, as do entries of other seasons.
        std::set<std::string> ids;
        const int season = queue_.front()->season;
        for (auto it = queue_.begin(); it != queue_.end() && batch.size() < maxBatch_;) {
            if ((*it)->season == season && ids.insert((*it)->entry.matchId).second) {
                (*it)->state = Pending::State::Writing;
                batch.push_back(*it);
                it = queue_.erase(it);
            } else {
                ++it;
            }
        }
        lastBatch = batch.size();
        std::vector<Entry> entries;
        entries.reserve(batch.size());
        for (const auto& p : batch) entries.push_back(p->entry);
        // Callers can queue, or give up, during the slow write.
        lock.unlock();
        std::vector<SaveResult> results;
        std::optional<std::string> error;
        try {
            results = write_(season, entries);
            if (results.size() != entries.size()) error = "the store answered for the wrong number of scores";
        } catch (const StoreError& e) {
            // An exception leaving the thread would end the process, so it becomes the error of
            // the whole batch.
            error = e.what();
        } catch (const std::exception& e) {
            error = std::string("unexpected failure: ") + e.what();
        }
        lock.lock();
        // Failed attempts count as transactions too; entries grows only on success.
        ++counts_.transactions;
        if (!error) counts_.entries += batch.size();
        for (size_t i = 0; i < batch.size(); ++i) {
            batch[i]->state = Pending::State::Done;
            if (error) batch[i]->error = error;
            else batch[i]->result = results[i];
        }
        done_.notify_all();
    }
}

}  // namespace leaderboard
