// Group commit over a stand-in store: who shares a transaction, who waits, what a time-out or
// a failed transaction leaves behind.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "server/store/group_commit.h"

using namespace leaderboard;
using namespace std::chrono_literals;

namespace {

Entry Make(const std::string& id, int64_t score) { return Entry{id, "n", score}; }

// Records each transaction; answers each entry with its score as its place.
struct FakeStore {
    std::mutex mutex;
    std::vector<std::vector<std::string>> transactions;
    std::chrono::milliseconds syncTime{0};
    GroupCommit::WriteBatch Writer() {
        return [this](int, const std::vector<Entry>& entries) {
            std::this_thread::sleep_for(syncTime);
            std::vector<SaveResult> results;
            std::vector<std::string> ids;
            for (const Entry& e : entries) {
                results.push_back(SaveResult{false, false, e.score, 0});
                ids.push_back(e.matchId);
            }
            std::lock_guard lock(mutex);
            transactions.push_back(ids);
            return results;
        };
    }
};

TEST(GroupCommit, ALoneClientIsWrittenAtOnceInATransactionOfItsOwn) {
    FakeStore store;
    GroupCommit commits(store.Writer(), 256, 1000ms);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(commits.Save(1, Make("m" + std::to_string(i), i)).place, i);
    EXPECT_EQ(store.transactions.size(), 5u);
    EXPECT_EQ(commits.counts().entries, 5u);
}

TEST(GroupCommit, ConcurrentAddsShareTransactionsAndEachGetsItsOwnAnswer) {
    FakeStore store;
    store.syncTime = 2ms;
    GroupCommit commits(store.Writer(), 256, 5000ms);
    std::atomic<int> wrong{0};
    std::vector<std::thread> clients;
    for (int t = 0; t < 64; ++t) {
        clients.emplace_back([&, t] {
            for (int i = 0; i < 10; ++i) {
                const int64_t score = t * 100 + i;
                if (commits.Save(1, Make("m" + std::to_string(score), score)).place != score) ++wrong;
            }
        });
    }
    for (auto& c : clients) c.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(commits.counts().entries, 640u);
    EXPECT_LE(store.transactions.size(), 640u / 8) << "adds waiting together share a transaction";
}

TEST(GroupCommit, TwoAddsOfOneMatchNeverShareATransaction) {
    FakeStore store;
    store.syncTime = 1ms;
    GroupCommit commits(store.Writer(), 256, 5000ms);
    std::vector<std::thread> clients;
    for (int t = 0; t < 16; ++t) clients.emplace_back([&] { commits.Save(1, Make("same", 1)); });
    for (auto& c : clients) c.join();
    for (const auto& ids : store.transactions)
        EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());
    EXPECT_EQ(store.transactions.size(), 16u);
}

TEST(GroupCommit, ATimeOutLeavesAQueuedAddUnwrittenAndAFailureFailsTheWholeBatch) {
    std::mutex gate;
    std::condition_variable opened;
    bool open = false, fail = false, writing = false;
    std::vector<std::string> written;
    GroupCommit commits(
        [&](int, const std::vector<Entry>& entries) {
            std::unique_lock lock(gate);
            writing = true;
            opened.notify_all();
            opened.wait(lock, [&] { return open; });
            if (fail) throw StoreError("disk full");
            for (const Entry& e : entries) written.push_back(e.matchId);
            return std::vector<SaveResult>(entries.size());
        },
        256, 100ms);
    // The first add is being written when its time runs out; the second is still queued.
    std::string firstError, secondError;
    std::thread first([&] {
        try { commits.Save(1, Make("first", 1)); } catch (const StoreError& e) { firstError = e.what(); }
    });
    {
        std::unique_lock lock(gate);
        opened.wait(lock, [&] { return writing; });
    }
    try {
        commits.Save(1, Make("second", 2));
    } catch (const StoreError& e) {
        secondError = e.what();
    }
    first.join();
    EXPECT_NE(firstError.find("did not confirm"), std::string::npos) << firstError;
    EXPECT_NE(secondError.find("was not saved"), std::string::npos) << secondError;
    {
        std::lock_guard lock(gate);
        open = true;
    }
    opened.notify_all();
    EXPECT_NO_THROW(commits.Save(1, Make("third", 3)));
    EXPECT_EQ(written, (std::vector<std::string>{"first", "third"})) << "the timed-out queued add was never written";

    fail = true;
    try {
        commits.Save(1, Make("fourth", 4));
        ADD_FAILURE() << "a failed transaction is reported";
    } catch (const StoreError& e) {
        EXPECT_STREQ(e.what(), "disk full");
    }
}

}  // namespace
