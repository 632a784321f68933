#pragma once
// The runs waiting to reach the leaderboard, kept in the data folder ("runs/", one file per
// match) so that a score and its run sent while the network was down go at the next launch.
// Every file is written atomically (the old one or the new one survives a crash, never half of
// one), and the folder is bounded: at most kMostRuns runs and kMostBytes in all, the oldest going
// first when a new one would not fit.
//
// A file is one JSON line (match id, name, score, whether the server holds the score) followed
// by the recording of the fight.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Runs {

struct PendingRun {
    std::string matchId;  // "mid" + 32 lowercase hex digits
    std::string username;
    int32_t score = 0;
    bool scoreHeld = false;  // the server answered the score's "add" with a success
    std::string recording;
};

class RunOutbox {
public:
    static constexpr size_t kMostRuns = 16;
    static constexpr size_t kMostBytes = 96u << 20;  // three of the longest fights kept

    // The folder `<data folder>/runs` unless given.
    explicit RunOutbox(std::string folder = "");

    const std::string& folder() const { return folder_; }
    // Writes (or replaces) the run of its match. False, with the reason logged, when it cannot
    // be kept (a bad match id, a full disk).
    bool Keep(const PendingRun& run);
    // The match ids waiting, oldest first.
    std::vector<std::string> Waiting() const;
    std::optional<PendingRun> Read(const std::string& matchId) const;
    // The run has reached the server, or can never be sent: it goes.
    void Forget(const std::string& matchId);

    // The file format, for the tests.
    static std::string Format(const PendingRun& run);
    static std::optional<PendingRun> Parse(const std::string& text);

private:
    struct Kept {
        std::string matchId;
        int64_t keptAt = 0;
        size_t bytes = 0;
    };
    std::vector<Kept> WaitingRuns() const;
    std::string PathOf(const std::string& matchId) const;
    void MakeRoomFor(const std::string& matchId, size_t bytes);
    std::string folder_;
};

// "mid" followed by 32 lowercase hexadecimal digits: the match ids the game makes, and the only
// names the outbox gives its files.
bool IsMatchId(const std::string& text);

}  // namespace Runs
