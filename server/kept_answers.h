#pragma once
// Answers recently served, kept by key like the rendered board: for their max age, so that what
// many players ask for reads the database once in a while. At most `capacity` are held, the
// oldest going first. The recordings of verified runs (the top run watched by many; a verified
// run never changes, the age only bounds how long a run an operator takes back stays out there)
// and the daily boards (yesterday's, which every menu asks for) are kept so.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace leaderboard {

class KeptAnswers {
public:
    using Clock = std::chrono::steady_clock;

    KeptAnswers(std::chrono::milliseconds maxAge, size_t capacity) : maxAge_(maxAge), capacity_(capacity) {}
    std::shared_ptr<const std::string> Peek(const std::string& key, Clock::time_point now = Clock::now());
    void Keep(const std::string& key, std::shared_ptr<const std::string> answer, Clock::time_point now = Clock::now());

private:
    struct Slot {
        std::shared_ptr<const std::string> answer;
        Clock::time_point madeAt;
    };
    const std::chrono::milliseconds maxAge_;
    const size_t capacity_;
    std::mutex mutex_;
    std::map<std::string, Slot> slots_;
};

}  // namespace leaderboard
