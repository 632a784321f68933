/*
 * Renders a board as JSON or as an HTML page, and short messages as JSON. Entries are written in
 * the order given and the page numbers them by position, so the caller must pass them already
 * ranked. Text is made fit for its format on the way out, by the JSON library's dump or by
 * EscapeHtml.
 */
#include "server/responses.h"

#include <nlohmann/json.hpp>

namespace leaderboard {

std::string BoardJson(int season, const std::vector<Entry>& entries) {
    nlohmann::ordered_json matches = nlohmann::ordered_json::array();
    // Each score goes out as a string, 1500 as "1500", while current_season stays a number.
    for (const Entry& e : entries)
        matches.push_back({{"match_id", e.matchId}, {"username", e.username}, {"score", std::to_string(e.score)}});
    const nlohmann::ordered_json body = {{"current_season", season}, {"matches", std::move(matches)}};
    // Bytes that are not valid UTF-8 become U+FFFD, where the default handler would throw. The -1
    // keeps the output on one line.
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string MessageJson(bool error, const std::string& message) {
    const nlohmann::ordered_json body = {{"error", error}, {"message", message}};
    return body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Reads the input once and appends to a separate string, so the ampersand of an entity just
// written is not escaped again: A&B becomes A&amp;B.
std::string EscapeHtml(const std::string& text) {
    std::string out;
    out.reserve(text.size());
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

std::string BoardPage(int season, const std::vector<Entry>& entries) {
    const std::string title = "Arcwyn leaderboard, season " + std::to_string(season);
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
        "<title>" + title + "</title><style>"
        "body{font-family:sans-serif;margin:1em;background:#14161c;color:#eee}"
        "table{border-collapse:collapse;width:100%;max-width:40em}"
        "th,td{padding:.4em .6em;text-align:left;border-bottom:1px solid #333}"
        "td.score{text-align:right}td.mid{font-family:monospace;font-size:.8em;color:#999}"
        "</style></head><body><h1>" + title + "</h1>\n";
    if (entries.empty()) page += "<p id=\"empty\">No scores yet this season.</p>\n";
    page += "<table id=\"board\"><thead><tr><th>Place</th><th>Name</th><th>Score</th><th>Match</th></tr></thead><tbody>\n";
    int place = 0;
    for (const Entry& e : entries) {
        // The first row gets place 1, and equal scores still get successive places.
        page += "<tr><td class=\"place\">" + std::to_string(++place) + ".</td><td class=\"username\">" +
                EscapeHtml(e.username) + "</td><td class=\"score\">" + std::to_string(e.score) +
                "</td><td class=\"mid\">" + EscapeHtml(e.matchId) + "</td></tr>\n";
    }
    page += "</tbody></table></body></html>\n";
    return page;
}

}  // namespace leaderboard
