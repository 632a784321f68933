#pragma once
// The bodies the server answers with: the game's JSON and the human board page.
#include <string>
#include <vector>

#include "server/store/submission.h"

namespace leaderboard {

// {"current_season": N, "matches": [{"match_id": "...", "username": "...", "score": "...",
//   "run": "verified"}]} (clients that know no "run" ignore it)
std::string BoardJson(int season, const std::vector<Entry>& entries);
// {"daily": "YYYY-MM-DD", "matches": [...]}: a day's board, its entries as BoardJson's.
std::string DailyBoardJson(const std::string& day, const std::vector<Entry>& entries);
// {"error": true|false, "message": "..."}
std::string MessageJson(bool error, const std::string& message);
// The season as an HTML table, verified runs marked (and linked to their recordings); every
// stored text is escaped. `verifiedOnly`: the page lists verified runs only.
std::string BoardPage(int season, const std::vector<Entry>& entries, bool verifiedOnly = false);
std::string EscapeHtml(const std::string& text);

}  // namespace leaderboard
