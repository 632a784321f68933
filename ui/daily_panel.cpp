/*
 * The local best is filled in at once on start, while the winner's line is left to a coroutine
 * that asks the leaderboard for the previous day's board. Every failure along that path, from the
 * network to the parsing, ends the coroutine before it touches the line. A winner that does arrive
 * is shortened to the width of the text's own rectangle.
 */
#include "ui/daily_panel.h"

#include "engine/platform/http.h"
#include <nlohmann/json.hpp>

#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "modes/daily_challenge.h"
#include "services/leaderboard/leaderboard_handler.h"

void DailyPanel::VisitRefs(engine::RefVisitor& v) {
    v(bestLine);
    v(winnerLine);
}

void DailyPanel::OnStart() {
    const std::string today = Arcwyn::Daily::Today();
    if (engine::Text* line = bestLine.get()) {
        // The optional is tested rather than the score, so a best of 0 still counts as played.
        const std::optional<int> best = Arcwyn::Daily::BestOf(today);
        line->text = best ? "Best today: " + std::to_string(*best) : "Not played today";
    }
    if (engine::Text* line = winnerLine.get()) line->fromOutside = true;
    StartRoutine(FetchWinner(Arcwyn::Daily::DayBefore(today)));
}

// The day is taken by value so that the coroutine owns it: the caller passes a temporary that is
// gone once OnStart returns.
engine::Routine DailyPanel::FetchWinner(std::string day) {
    engine::WebRequest www = engine::WebRequest::Get(LeaderboardHandler::URL() + BoardPath(day));
    co_await www.Send();
    const engine::HttpResponse& answer = www.response();
    // The menu's opening logs nothing of its own (the rating prompt's lines are the menu's), so
    // a board that cannot be had only leaves the line empty; the Leaderboard screen says why.
    if (answer.networkError || answer.status < 200 || answer.status >= 300) co_return;
    LeaderboardHandler::LeaderboardCont board;
    std::string problem;
    try {
        board = LeaderboardHandler::Parse(answer.body, 1, &problem);
    } catch (const nlohmann::json::exception& e) {
        // A parse that throws and one that reports a problem end up in the same string, so one
        // check covers both.
        problem = e.what();
    }
    if (!problem.empty()) co_return;
    // Looked up only after the wait, since the text may have gone away while the request was
    // running.
    engine::Text* line = winnerLine.get();
    if (!line) co_return;
    const auto* rect = line->gameObject().GetComponent<engine::RectTransform>();
    const float width = rect ? rect->sizeDelta.x : 360.0f;
    line->text = board.matches.empty()
                     ? "Yesterday: no winner"
                     : "Yesterday's winner:\n" + WinnerLine(board.matches[0].username, board.matches[0].score, line->fontSize, width);
}

std::string DailyPanel::WinnerLine(const std::string& name, const std::string& score, int fontSize, float width) {
    const std::string font = engine::Fonts::DefaultPath();
    auto fits = [&](const std::string& line) { return engine::Fonts::Measure(font, fontSize, line, 0).x <= width; };
    std::string shown = name;
    if (fits(shown + ", " + score)) return shown + ", " + score;
    // The ellipsis and score are measured with the name, so the finished line is what has to fit.
    // If even an empty name is too wide, the loop still ends and the ellipsis and score are
    // returned alone.
    while (!shown.empty() && !fits(shown + "\u2026, " + score)) {
        // One UTF-8 character off the end: its continuation bytes, then its lead byte.
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) shown.pop_back();
        // For "é" (bytes C3 A9) the inner loop has removed A9 and this removes C3, so no half
        // character remains.
        if (!shown.empty()) shown.pop_back();
    }
    return shown + "\u2026, " + score;
}
