#include "ui/daily_panel.h"

#include "engine/platform/http.h"
#include <nlohmann/json.hpp>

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
        const std::optional<int> best = Arcwyn::Daily::BestOf(today);
        line->text = best ? "Best today: " + std::to_string(*best) : "Not played today";
    }
    if (engine::Text* line = winnerLine.get()) line->fromOutside = true;
    StartRoutine(FetchWinner(Arcwyn::Daily::DayBefore(today)));
}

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
        problem = e.what();
    }
    if (!problem.empty()) co_return;
    engine::Text* line = winnerLine.get();
    if (!line) co_return;
    line->text = board.matches.empty() ? "Yesterday: no winner"
                                       : "Yesterday: " + board.matches[0].username + ", " + board.matches[0].score;
}
