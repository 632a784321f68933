/*
 * Turns what the child reported into the verdict stored for the run. VerdictOn first settles
 * replays that ended without a report, then copies the report's descriptive fields, and then goes
 * through the outcome, the divergence and the submission, returning at the first that fails. Text
 * and Number read the report leniently, so a missing or mistyped field becomes a fallback value
 * and not an exception.
 */
#include "verifier/verdict.h"

#include <cmath>

#include "server/store/submission.h"

namespace verifier {

namespace {

using leaderboard::Verdict;
namespace run_state = leaderboard::run_state;

Verdict Failed(std::string reason) { return Verdict::Of(run_state::kFailed, std::move(reason)); }

// On a value that is not an object, find returns end(), so even a malformed entry in "sent" reads
// as empty text and fails the match id comparison.
std::string Text(const nlohmann::json& report, const char* key) {
    const auto it = report.find(key);
    return it != report.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int64_t Number(const nlohmann::json& report, const char* key, int64_t fallback = 0) {
    const auto it = report.find(key);
    return it != report.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

// What the submission the replay made says against the stored entry; empty when it matches.
std::string Mismatch(const leaderboard::RunToJudge& run, const nlohmann::json& sent) {
    const std::string matchId = Text(sent, "match_id");
    if (matchId != run.matchId) return "match id differs: the replay sent " + matchId + ", the score was sent for " + run.matchId;
    std::string name;
    // The name compared is the one CheckUsername fills in, so that it has the form the board
    // holds. When the call's result tests true, the name is compared as the replay sent it.
    if (leaderboard::CheckUsername(Text(sent, "username"), name)) name = Text(sent, "username");
    if (name != run.username) return "name differs: the replay sent \"" + name + "\", the board has \"" + run.username + "\"";
    const std::string score = Text(sent, "score");
    // Scores are compared as text, so the match must be exact: "01200" does not equal a stored
    // 1200, and a score sent as a JSON number reads as empty and differs.
    if (score != std::to_string(run.score))
        return "score differs: the replay scored " + score + ", the board has " + std::to_string(run.score);
    return {};
}

}  // namespace

std::optional<Verdict> VerdictOn(const leaderboard::RunToJudge& run, const ChildOutcome& outcome, const JudgeLimits& limits) {
    switch (outcome.kind) {
        case ChildOutcome::Kind::OverTime:
            return Failed(outcome.detail == "CPU" ? "over its time: past its CPU budget (" +
                                                        std::to_string(static_cast<int>(std::ceil(limits.minSpeed))) +
                                                        " game seconds per CPU second at least)"
                                                  : "over its time: past the wall-clock limit");
        case ChildOutcome::Kind::Crashed: return Failed("the replay crashed (" + outcome.detail + ")");
        case ChildOutcome::Kind::Reported: break;
    }
    const nlohmann::json& report = outcome.report;
    const std::string what = Text(report, "outcome");
    // JudgeRun turns this empty result into its problem text; the run itself is not marked as
    // failed.
    if (what == "refused") return std::nullopt;
    Verdict verdict;
    verdict.version = Text(report, "version");
    verdict.seed = Text(report, "seed");
    verdict.scene = Text(report, "scene");
    // -1 marks a report without a frame count, as 0 could be a real one.
    verdict.frames = Number(report, "frames", -1);
    verdict.state = Text(report, "state");
    verdict.daily = Text(report, "daily");
    verdict.reason = Text(report, "reason");
    if (what == "other version") {
        verdict.status = run_state::kOtherVersion;
        return verdict;
    }
    // Failed is the standing status from here on, so each early return below needs to set no more
    // than a reason. It becomes verified at the very end, when Mismatch finds nothing to name.
    verdict.status = run_state::kFailed;
    if (what != "replayed") return verdict;  // malformed, too long: the child's reason says it
    if (const int64_t frame = Number(report, "diverged_at"); frame > 0) {
        verdict.reason = "diverged at frame " + std::to_string(frame);
        return verdict;
    }
    const auto sent = report.find("sent");
    if (sent == report.end() || !sent->is_array() || sent->empty()) {
        verdict.reason = "the replay sent no score (it ended at frame " + std::to_string(verdict.frames) + ")";
        return verdict;
    }
    // The first submission decides; later entries in "sent" are not looked at.
    verdict.reason = Mismatch(run, sent->front());
    if (verdict.reason.empty()) verdict.status = run_state::kVerified;
    return verdict;
}

}  // namespace verifier
