#pragma once
// A store over database connections of one kind (SqliteConnection, PostgresConnection): a
// writer of scores that only the group commit's thread uses, a probe for the health checks, and
// a pool for reading (and for storing runs). Each connection serves one thread at a time.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/store/connection_pool.h"
#include "server/store/group_commit.h"
#include "server/store/score_store.h"

namespace leaderboard {

template <class Connection>
class ConnectionStore : public ScoreStore {
public:
    // `writer` and `probe` are open; `openReader` opens a reader when the pool needs one more.
    ConnectionStore(const StoreSettings& settings, std::unique_ptr<Connection> writer, std::unique_ptr<Connection> probe,
                    std::function<std::unique_ptr<Connection>()> openReader)
        : timeout_(settings.timeout), writer_(std::move(writer)), probe_(std::move(probe)),
          readers_(std::move(openReader), static_cast<size_t>(settings.connections)),
          commits_([this](int season, const std::vector<Entry>& entries) { return writer_->SaveBatch(season, entries); },
                   static_cast<size_t>(settings.maxBatch), timeout_) {}

    SaveResult Save(int season, const Entry& entry) override { return commits_.Save(season, entry); }
    std::vector<Entry> Top(int season, int limit, BoardFilter filter) override {
        return readers_.Acquire(timeout_)->Top(season, limit, filter);
    }
    std::vector<Entry> DailyTop(const std::string& day, int limit) override {
        return readers_.Acquire(timeout_)->DailyTop(day, limit);
    }
    // Runs are few (one per score) and large: they are written on a pooled connection, beside
    // the group commit of the scores.
    RunSaved SaveRun(const RunUpload& run) override { return readers_.Acquire(timeout_)->SaveRun(run); }
    std::optional<std::string> VerifiedRun(const std::string& matchId) override {
        return readers_.Acquire(timeout_)->VerifiedRun(matchId);
    }
    WriteCounts Counts() const override { return commits_.counts(); }
    bool Ping() override {
        std::lock_guard lock(probeMutex_);
        return probe_->Ping();
    }

    // Opens one reader now, so that a database that refuses readers fails the start.
    void OpenOneReader(std::chrono::milliseconds patience) { readers_.Acquire(patience); }

private:
    const std::chrono::milliseconds timeout_;
    const std::unique_ptr<Connection> writer_;
    std::mutex probeMutex_;
    const std::unique_ptr<Connection> probe_;
    ConnectionPool<Connection> readers_;
    GroupCommit commits_;  // last: its thread stops before the connections close
};

}  // namespace leaderboard
