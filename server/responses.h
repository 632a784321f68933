#pragma once
// The bodies the server answers with: the game's JSON and the human board page.
#include <string>
#include <vector>

#include "server/submission.h"

namespace leaderboard {

// {"current_season": N, "matches": [{"match_id": "...", "username": "...", "score": "..."}]}
std::string BoardJson(int season, const std::vector<Entry>& entries);
// {"error": true|false, "message": "..."}
std::string MessageJson(bool error, const std::string& message);
// The season as an HTML table; every stored text is escaped.
std::string BoardPage(int season, const std::vector<Entry>& entries);
std::string EscapeHtml(const std::string& text);

}  // namespace leaderboard
