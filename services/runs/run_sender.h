#pragma once
// The road of a run to the leaderboard. When the player sends a score (Post::SendGameData), the
// fight's recording up to that frame is kept in the outbox at once (run_outbox.h); Post sends
// the score ("add", as always) and tells the sender how the server answered. Once the server
// holds the score, the sender uploads the run (POST <base>run?match_id=<id>, gzip). A run whose
// score or upload met no answer (no network, a busy server) waits in the outbox and goes at the
// next launch, or sooner while the game runs; its score goes first when the server may not
// hold it. A run the server refuses for good (an unknown match, too large) is let go.
//
// Nothing blocks: Poll(), called once per frame by the app, starts and finishes the exchanges.
// The sender is the process's, outside every scene, so leaving the game-over panel does not
// stop a run on its way.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "services/runs/run_outbox.h"

namespace engine {
class WebRequest;
}

namespace Runs {

class RunSender {
public:
    // How the server answered a score ("add").
    enum class ScoreAnswer {
        Held,      // status 200 and no error: saved, or already saved as it is
        Refused,   // status 200 with an error: the server will not hold this score
        NoAnswer,  // no answer, or a status that says nothing about the score
    };

    // The process's sender, over the data folder's outbox.
    static RunSender& Shared();
    // Forgets the process's sender (a new data folder: tests).
    static void ResetShared();

    explicit RunSender(RunOutbox outbox = RunOutbox());
    ~RunSender();
    RunSender(const RunSender&) = delete;
    RunSender& operator=(const RunSender&) = delete;

    // A score of the fight being played is sent now: its recording up to this frame is kept.
    // The ticket goes back with the answer; 0 when the fight has no recording to send (a
    // replay, a fight past the recording's cap), and then the score goes alone.
    uint64_t Submitted(const std::string& matchId, const std::string& username, int32_t score);
    void ScoreAnswered(uint64_t ticket, ScoreAnswer answer);

    // Starts or finishes what is due; call every frame.
    void Poll();
    // As the game leaves: sends what is due now (a score whose answer is still awaited too) for
    // at most `most`, so that a run sent just before is not left for the next launch.
    void Drain(std::chrono::milliseconds most);
    // While paused (a run is being watched) nothing starts.
    void SetPaused(bool paused) { paused_ = paused; }
    bool busy() const { return inFlight_ != nullptr; }
    RunOutbox& outbox() { return outbox_; }

    // How long a score's own answer is waited for before the sender sends it itself.
    static constexpr std::chrono::seconds kAnswerWait{20};
    // The first wait after a failed exchange; it doubles up to kLongestWait.
    static constexpr std::chrono::seconds kFirstRetry{30};
    static constexpr std::chrono::seconds kLongestWait{600};

private:
    using Clock = std::chrono::steady_clock;
    struct Press {
        PendingRun run;
        Clock::time_point at;
    };
    struct InFlight;

    void StartNext();
    void Finish();
    void Failed(const std::string& why);
    void ScheduleRetry();

    RunOutbox outbox_;
    std::map<uint64_t, Press> presses_;            // tickets of this session, unanswered
    std::map<std::string, Clock::time_point> waitForAnswer_;  // a score's own answer is due
    std::map<std::string, bool> held_;             // matches whose score the server holds (this session)
    std::map<std::string, uint64_t> firstSend_;    // the frame of each match's first send
    uint64_t nextTicket_ = 1;
    std::unique_ptr<InFlight> inFlight_;
    Clock::time_point notBefore_{};
    std::chrono::seconds retryWait_ = kFirstRetry;
    bool paused_ = false;
};

}  // namespace Runs
