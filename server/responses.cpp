/*
 * Turns entries into reply bodies, either JSON or an HTML page. Both JSON boards take their list
 * from Matches, and the page builder writes one table row per entry with the help of RunCell.
 * Nothing here sorts or filters, so the caller decides which entries appear and in what order.
 */
#include "server/responses.h"

#include <nlohmann/json.hpp>

namespace leaderboard {

namespace {

nlohmann::ordered_json Matches(const std::vector<Entry>& entries) {
    // Starting from an explicit array makes an empty board come out as [] rather than null. Scores
    // go out as strings, so 1500 is sent as "1500".
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    for (const Entry& e : entries)
        matches.push_back({{"match_id", e.matchId}, {"username", e.username}, {"score", std::to_string(e.score)}, {"run", e.run}});
    return matches;
}

std::string Dump(const nlohmann::ordered_json& body) {
    // With the default handler, dump throws on text that is not valid UTF-8. Here the bad bytes
    // become U+FFFD and the rest of the body still goes out.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string BoardJson(int season, const std::vector<Entry>& entries) {
    return Dump({{"current_season", season}, {"matches", Matches(entries)}});
}

std::string DailyBoardJson(const std::string& day, const std::vector<Entry>& entries) {
    return Dump({{"daily", day}, {"matches", Matches(entries)}});
}

std::string MessageJson(bool error, const std::string& message) {
    const nlohmann::ordered_json body = {{"error", error}, {"message", message}};
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // A single pass, so the ampersands it writes are not escaped again. Both quote characters are
    // covered because RunCell puts the result inside an attribute. Bytes of multi-byte UTF-8
    // characters match none of the cases and pass unchanged.
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

// The run cell: a verified run is marked and links to its recording; others say their state.
static std::string RunCell(const Entry& e) {
    if (e.run == run_state::kVerified)
        return "<td class=\"run\"><a href=\"run/" + EscapeHtml(e.matchId) + "\" title=\"replayed and proven\">&#10003; verified</a></td>";
    if (e.run == run_state::kNone) return "<td class=\"run\"></td>";
    return "<td class=\"run\">" + EscapeHtml(e.run) + "</td>";
}

// The flag changes only the title and the link to the other view; the entries must already be
// narrowed to verified runs.
std::string BoardPage(int season, const std::vector<Entry>& entries, bool verifiedOnly) {
    const std::string title = "Arcwyn leaderboard, season " + std::to_string(season) + (verifiedOnly ? ", verified runs" : "");
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>" + title + "</title><style>"
        "body{font-family:sans-serif;margin:1em;background:#14161c;color:#eee}"
        "table{border-collapse:collapse;width:100%;max-width:40em}"
        "th,td{padding:.4em .6em;text-align:left;border-bottom:1px solid #333}"
        "td.score{text-align:right}td.mid{font-family:monospace;font-size:.8em;color:#999}"
        "td.run{color:#999}tr.verified td.run a{color:#6fdc8c;text-decoration:none}a{color:#8ab4f8}"
        "</style></head><body><h1>" + title + "</h1>\n" +
        (verifiedOnly ? "<p><a href=\"board\">All scores</a></p>\n"
                      : "<p>Every verified score was replayed by the server from its run. "
                        "<a href=\"board?verified=1\">Verified runs only</a></p>\n");
    if (entries.empty()) page += "<p id=\"empty\">No scores yet this season.</p>\n";
    page += "<table id=\"board\"><thead><tr><th>Place</th><th>Name</th><th>Score</th><th>Run</th><th>Match</th></tr></thead><tbody>\n";
    int place = 0;
    for (const Entry& e : entries) {
        // The place is the position in the list, so the entries must arrive best first. Two equal
        // scores at the top get 1 and 2, and a verified-only list is numbered from 1 again.
        page += std::string(e.run == run_state::kVerified ? "<tr class=\"verified\">" : "<tr>") + "<td class=\"place\">" +
                std::to_string(++place) + ".</td><td class=\"username\">" + EscapeHtml(e.username) +
                "</td><td class=\"score\">" + std::to_string(e.score) + "</td>" + RunCell(e) + "<td class=\"mid\">" +
                EscapeHtml(e.matchId) + "</td></tr>\n";
    }
    page += "</tbody></table></body></html>\n";
    return page;
}

}  // namespace leaderboard
