/*
 * Posts scores to a running leaderboard server from many threads and reads its board back, so that
 * a test can compare the two. The client threads share one outcome under a mutex, and the thread
 * that finds the threshold reached runs the crash callback. The outcome is returned once all
 * threads are joined.
 */
#include "tests/server/load_clients.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/core/random.h"

namespace server_testing {

LoadOutcome AddUnderLoad(const std::string& origin, int threads, int perThread, size_t acknowledgedBeforeCrash,
                         const std::function<void()>& crash) {
    LoadOutcome outcome;
    std::mutex mutex;
    std::atomic<bool> crashed{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < threads; ++t) {
        // `t` is copied because the loop changes it; the rest may be referenced, as the joins
        // below come before those locals end.
        clients.emplace_back([&, t] {
            httplib::Client client(origin);
            client.set_connection_timeout(2, 0);
            client.set_read_timeout(10, 0);
            for (int i = 0; i < perThread; ++i) {
                const std::string mid = "mid" + engine::NewGuidHex();
                const std::string form = "match_id=" + mid + "&username=load" + std::to_string(t) + "&score=" + std::to_string(i);
                const auto r = client.Post("/wp-json/leaderboard/v1/add", form, "application/x-www-form-urlencoded");
                bool crashNow = false;
                {
                    std::lock_guard lock(mutex);
                    ++outcome.sent;
                    // Malformed text parses to a discarded value and a failed request gives null.
                    // Neither is an object, so both count as sent only.
                    const auto body = r ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
                    if (r && r->status == 200 && body.is_object() && body.value("error", true) == false &&
                        body.value("message", "").rfind("Score saved", 0) == 0)
                        outcome.acknowledged.push_back(mid);
                    // With a threshold of 5, the fifth acknowledgement sets the flag and later
                    // ones find it set.
                    crashNow = outcome.acknowledged.size() >= acknowledgedBeforeCrash && !crashed.exchange(true);
                }
                // Runs outside the lock, so the other clients can go on recording.
                if (crashNow) crash();
            }
        });
    }
    for (auto& c : clients) c.join();
    return outcome;
}

std::vector<std::string> BoardMatchIds(const std::string& origin) {
    httplib::Client client(origin);
    client.set_read_timeout(20, 0);
    std::vector<std::string> ids;
    const auto r = client.Get("/wp-json/leaderboard/v1/get");
    if (!r) return ids;
    const auto board = nlohmann::json::parse(r->body, nullptr, false);
    if (!board.is_object()) return ids;
    for (const auto& row : board["matches"]) ids.push_back(row["match_id"]);
    return ids;
}

}  // namespace server_testing
