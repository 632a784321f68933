#pragma once
// What this device has sent to the leaderboard, kept in the preferences: the name the last
// score went under (the game-over panel offers it again) and the match ids of the scores sent
// from here (the Leaderboard screen marks their rows). The newest kMostMatches ids are kept.
#include <string>

namespace SentScores {

inline constexpr const char* kLastNameKey = "leaderboardName";
inline constexpr const char* kMatchesKey = "leaderboardSentMatches";
inline constexpr int kMostMatches = 200;

// The name of the last score sent; "" before the first.
std::string LastName();
// A score sent from this device under this name.
void Remember(const std::string& matchID, const std::string& username);
// Whether a score with this match id was sent from this device.
bool SentFromHere(const std::string& matchID);

}  // namespace SentScores
