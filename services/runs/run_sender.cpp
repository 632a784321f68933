#include "services/runs/run_sender.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/http.h"
#include "services/leaderboard/post.h"
#include "services/runs/fight_recording.h"
#include "services/runs/watch_request.h"

namespace Runs {

namespace {

std::unique_ptr<RunSender> g_shared;

// An upload may take a while on a phone's network: ten seconds, and one more for every 256 KiB
// of recording (before it is compressed), up to two minutes.
std::chrono::milliseconds UploadTimeFor(size_t bytes) {
    const auto ms = 10'000 + static_cast<int64_t>(bytes / (256 * 1024)) * 1000;
    return std::chrono::milliseconds(std::min<int64_t>(ms, 120'000));
}

// The server's one-line message in an answer, when it has one.
std::string MessageOf(const engine::HttpResponse& answer) {
    try {
        const auto body = nlohmann::json::parse(answer.body);
        if (body.is_object() && body.contains("message") && body["message"].is_string()) return body["message"];
    } catch (const nlohmann::json::exception&) {
    }
    return "";
}

bool ErrorFlagOf(const engine::HttpResponse& answer) {
    try {
        const auto body = nlohmann::json::parse(answer.body);
        return !body.is_object() || body.value("error", false);
    } catch (const nlohmann::json::exception&) {
        return true;
    }
}

// A refusal that sending again will not change: a client error other than "too many" or "took
// too long".
// How long the sender waits before it looks for waiting runs again after it found none to send.
constexpr std::chrono::seconds kIdleLook{1};

bool RefusedForGood(int64_t status) { return status >= 400 && status < 500 && status != 408 && status != 429; }

}  // namespace

struct RunSender::InFlight {
    enum class Kind { Score, Run } kind;
    std::string matchId;
    engine::WebRequest request;
};

RunSender& RunSender::Shared() {
    if (!g_shared) g_shared = std::make_unique<RunSender>();
    return *g_shared;
}

void RunSender::ResetShared() { g_shared.reset(); }

RunSender::RunSender(RunOutbox outbox) : outbox_(std::move(outbox)) {}

RunSender::~RunSender() = default;

uint64_t RunSender::Submitted(const std::string& matchId, const std::string& username, int32_t score) {
    FightRecording* fight = FightRecording::Current();
    engine::World* world = engine::World::Current();
    if (Watching()) return 0;  // a run being watched sends nothing (its network is off as well)
    if (!fight || !world) return 0;  // a program that records no fights (a replay, a test)
    if (fight->generation() != world->sceneGeneration()) {
        engine::Log("runs: this fight has no recording to send; the score goes alone");
        return 0;
    }
    if (held_.count(matchId)) return 0;  // the server keeps the first score of a match, whose run is on its way
    const uint64_t frame = world->time().frameCount;
    // Checks after the first send of the match may have seen the server's answer on screen.
    const uint64_t firstSend = firstSend_.try_emplace(matchId, frame).first->second;
    auto recording = fight->Snapshot(frame, firstSend);
    if (!recording) return 0;
    const uint64_t ticket = nextTicket_++;
    Press& press = presses_[ticket];
    press.run = {matchId, username, score, false, std::move(*recording)};
    press.at = Clock::now();
    // Kept before anything is sent, so that a crash or a closed game loses nothing.
    outbox_.Keep(press.run);
    waitForAnswer_[matchId] = press.at + kAnswerWait;
    return ticket;
}

void RunSender::ScoreAnswered(uint64_t ticket, ScoreAnswer answer) {
    const auto it = presses_.find(ticket);
    if (it == presses_.end()) return;
    PendingRun run = std::move(it->second.run);
    presses_.erase(it);
    const std::string id = run.matchId;
    const bool anotherPressWaits =
        std::any_of(presses_.begin(), presses_.end(), [&](const auto& p) { return p.second.run.matchId == id; });
    if (!anotherPressWaits) waitForAnswer_.erase(id);
    if (held_.count(id)) return;
    switch (answer) {
        case ScoreAnswer::Held:
            // The server holds this press's score: its recording is the one that proves it.
            held_[id] = true;
            run.scoreHeld = true;
            outbox_.Keep(run);
            waitForAnswer_.erase(id);
            notBefore_ = {};
            break;
        case ScoreAnswer::Refused:
            if (!anotherPressWaits) {
                engine::Log("runs: the server will not hold the score of " + id + "; its run is not sent");
                outbox_.Forget(id);
            }
            break;
        case ScoreAnswer::NoAnswer:
            if (!anotherPressWaits) Failed("the score of " + id + " met no answer");  // the run waits in the outbox
            break;
    }
}

void RunSender::Poll() {
    // A press whose answer is long overdue (its scene was left) lives on in the outbox alone.
    const auto now = Clock::now();
    std::erase_if(presses_, [&](const auto& p) { return now > p.second.at + kAnswerWait; });
    if (inFlight_) {
        if (inFlight_->request.isDone()) Finish();
        return;
    }
    if (paused_ || Clock::now() < notBefore_) return;
    StartNext();
}

void RunSender::Drain(std::chrono::milliseconds most) {
    const auto end = Clock::now() + most;
    waitForAnswer_.clear();  // no frame will bring those answers now
    notBefore_ = {};
    while (Clock::now() < end) {
        if (inFlight_) {
            if (inFlight_->request.isDone()) Finish();
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // Each waiting run goes on until it is sent or fails once (a failure sets the next try).
        if (Clock::now() < notBefore_) return;
        StartNext();
        if (!inFlight_) return;
    }
}

void RunSender::StartNext() {
    const auto now = Clock::now();
    for (const std::string& id : outbox_.Waiting()) {
        if (const auto wait = waitForAnswer_.find(id); wait != waitForAnswer_.end() && now < wait->second) continue;
        auto run = outbox_.Read(id);
        if (!run) continue;
        waitForAnswer_.erase(id);
        const std::string base = Post::URL();
        if (!run->scoreHeld) {
            // The server may not hold the score (its answer never came): sent again, as it was.
            inFlight_.reset(new InFlight{InFlight::Kind::Score, id,
                                         engine::WebRequest::PostForm(base + Post::POST_METHOD,
                                                                      {{"match_id", run->matchId},
                                                                       {"username", run->username},
                                                                       {"score", std::to_string(run->score)}})});
        } else {
            const auto time = UploadTimeFor(run->recording.size());
            inFlight_.reset(new InFlight{InFlight::Kind::Run, id,
                                         engine::WebRequest::PostBody(base + "run?match_id=" + id, std::move(run->recording),
                                                                      "text/plain; charset=utf-8", true)});
            inFlight_->request.SetTimeout(time);
        }
        inFlight_->request.Start();
        return;
    }
    // Nothing to send now: the folder is looked at again in a while, not every frame (a run
    // kept meanwhile waits for its score's answer, which sends it at once, or for kAnswerWait).
    notBefore_ = now + kIdleLook;
}

void RunSender::Finish() {
    const std::unique_ptr<InFlight> done = std::move(inFlight_);
    const engine::HttpResponse& answer = done->request.response();
    const std::string& id = done->matchId;
    const std::string what = done->kind == InFlight::Kind::Score ? "score" : "run";
    if (answer.networkError) return Failed("the " + what + " of " + id + " met no answer: " + answer.error);
    const std::string message = MessageOf(answer);
    if (answer.status == 200 && !ErrorFlagOf(answer)) {
        retryWait_ = kFirstRetry;
        if (done->kind == InFlight::Kind::Run) {
            engine::Log("runs: the run of " + id + " is on the leaderboard server" + (message.empty() ? "" : ": " + message));
            outbox_.Forget(id);
            return;
        }
        if (auto run = outbox_.Read(id)) {
            run->scoreHeld = true;
            held_[id] = true;
            outbox_.Keep(*run);
        }
        return;
    }
    if ((answer.status == 200 && done->kind == InFlight::Kind::Score) || RefusedForGood(answer.status)) {
        engine::Log("runs: the server refuses the " + what + " of " + id + " (status " + std::to_string(answer.status) +
                    (message.empty() ? "" : ": " + message) + "); it is not sent again");
        outbox_.Forget(id);
        return;
    }
    Failed("the " + what + " of " + id + " was not taken (status " + std::to_string(answer.status) + ")");
}

void RunSender::Failed(const std::string& why) {
    engine::Log("runs: " + why + "; it waits to be sent again");
    ScheduleRetry();
}

void RunSender::ScheduleRetry() {
    notBefore_ = Clock::now() + retryWait_;
    retryWait_ = std::min(retryWait_ * 2, kLongestWait);
}

}  // namespace Runs
