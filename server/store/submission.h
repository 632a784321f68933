#pragma once
// The rules a submission must pass before it is stored. Every refusal carries a message the
// game shows to the player as it stands.
#include <cstdint>
#include <optional>
#include <string>

namespace leaderboard {

inline constexpr const char* kDefaultUsername = "Anonymous";
inline constexpr size_t kMaxUsernameCodePoints = 24;

// What the board says of an entry's run (the "run" of every entry of get).
namespace run_state {
inline constexpr const char* kNone = "none";  // no run was sent
inline constexpr const char* kPending = "pending";
inline constexpr const char* kVerified = "verified";
inline constexpr const char* kFailed = "failed";
inline constexpr const char* kOtherVersion = "other version";
}  // namespace run_state

struct Entry {
    std::string matchId;
    std::string username;
    int64_t score = 0;
    std::string run = run_state::kNone;  // read with the board; never stored from here
};

struct SubmissionForm {
    std::optional<std::string> matchId;
    std::optional<std::string> username;
    std::optional<std::string> score;
};

struct CheckedSubmission {
    std::optional<Entry> entry;  // set when every rule holds
    std::string refusal;         // otherwise the message for the player
};

CheckedSubmission CheckSubmission(const SubmissionForm& form, int64_t maxScore);

// "mid" followed by 32 lowercase hexadecimal digits.
bool IsValidMatchId(const std::string& matchId);

// Trims blank-looking characters (spaces of every kind, zero-width ones) from both ends; on
// success `out` holds the stored name (the default one for a name that reads as empty),
// otherwise the refusal message is returned.
std::optional<std::string> CheckUsername(const std::string& raw, std::string& out);

}  // namespace leaderboard
