#include "services/leaderboard/sent_scores.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/platform/prefs.h"

namespace SentScores {

namespace {

// Match ids are the game's own ("mid" and hex digits): one line of them, oldest first.
std::vector<std::string> Matches() {
    std::vector<std::string> ids;
    std::istringstream in(engine::Prefs::GetString(kMatchesKey));
    for (std::string id; in >> id;) ids.push_back(id);
    return ids;
}

}  // namespace

std::string LastName() { return engine::Prefs::GetString(kLastNameKey); }

void Remember(const std::string& matchID, const std::string& username) {
    engine::Prefs::SetString(kLastNameKey, username);
    const bool blank = matchID.empty() || matchID.find_first_of(" \t\r\n") != std::string::npos;
    if (blank) return;  // not an id of ours; it could not be kept in the line
    std::vector<std::string> ids = Matches();
    std::erase(ids, matchID);
    ids.push_back(matchID);
    if (ids.size() > static_cast<size_t>(kMostMatches)) ids.erase(ids.begin(), ids.end() - kMostMatches);
    std::string line;
    for (const std::string& id : ids) line += (line.empty() ? "" : " ") + id;
    engine::Prefs::SetString(kMatchesKey, line);
}

bool SentFromHere(const std::string& matchID) {
    if (matchID.empty()) return false;
    const std::vector<std::string> ids = Matches();
    return std::find(ids.begin(), ids.end(), matchID) != ids.end();
}

}  // namespace SentScores
