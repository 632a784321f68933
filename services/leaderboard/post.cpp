/*
 * Submits a score as a web form, shows the outcome on the panel and keeps the run sender informed.
 * SendGameData notes the score locally, registers it with the run sender for a ticket and starts
 * Request, which waits for the answer. Request reports back under that ticket and passes the text
 * to ShowResult. SentScores works the other way round, rebuilding submissions from captured
 * requests.
 */
#include "services/leaderboard/post.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/resources.h"
#include "engine/ui/text.h"
#include "services/leaderboard/sent_scores.h"
#include "services/runs/run_sender.h"

using namespace engine;

std::string Post::URL() { return Setting("leaderboard_url", ""); }

void Post::SendGameData(const std::string& matchID, const std::string& username, int32_t score) {
    // Noted before anything is sent, so the score counts as this device's even if the request
    // fails. The name before :: is looked up among namespaces and types only, so this reaches the
    // SentScores namespace and not the member function below.
    SentScores::Remember(matchID, username);
    WebRequest www = WebRequest::PostForm(
        URL() + POST_METHOD, {{"match_id", matchID}, {"username", username}, {"score", std::to_string(score)}});
    const uint64_t ticket = Runs::RunSender::Shared().Submitted(matchID, username, score);
    StartRoutine(Request(std::move(www), ticket));
}

std::vector<Post::SentScore> Post::SentScores(const engine::NetworkCapture& capture) {
    std::vector<SentScore> sent;
    const std::string url = URL() + POST_METHOD;
    for (const auto& r : capture.requests()) {
        if (r.get || r.url != url) continue;
        SentScore s;
        s.frame = r.frame;
        // The first value of each field, as the server reads the form.
        bool haveId = false, haveName = false, haveScore = false;
        // Flags mark a field as seen, because an empty first value counts too: username= followed
        // by username=Bob gives an empty name.
        for (const auto& [name, value] : r.form) {
            if (name == "match_id" && !haveId) s.matchID = value, haveId = true;
            else if (name == "username" && !haveName) s.username = value, haveName = true;
            else if (name == "score" && !haveScore) s.score = value, haveScore = true;
        }
        sent.push_back(std::move(s));
    }
    return sent;
}

void Post::Back() { world().LoadScene("Menu"); }

Routine Post::Request(WebRequest www, uint64_t ticket) {
    using Answer = Runs::RunSender::ScoreAnswer;
    co_await www.Send();
    const HttpResponse& answer = www.response();
    // Each way out of this routine calls this once, so a score with a ticket does not stay
    // unanswered. Ticket 0 has no run behind it and nothing is told.
    auto tell = [ticket](Answer a) {
        if (ticket) Runs::RunSender::Shared().ScoreAnswered(ticket, a);
    };
    if (answer.networkError) {
        tell(Answer::NoAnswer);
        Log(answer.error);
        ShowResult(answer.url + " " + answer.error, kNotSent);
        co_return;
    }
    if (answer.status != 200) {
        tell(Answer::NoAnswer);
        ShowResult("error, try it later!");
        Log("Error response code:" + std::to_string(answer.status));
        co_return;
    }
    nlohmann::json body;
    try {
        body = nlohmann::json::parse(answer.body);
    } catch (const nlohmann::json::exception& e) {
        tell(Answer::NoAnswer);
        Log(e.what());
        co_return;
    }
    if (!body.is_object()) {
        tell(Answer::NoAnswer);
        Log("JSON parse error: the answer is not a JSON object");
        co_return;
    }
    JsonResponse response;
    // A field that is missing or of another type keeps its default, so only a boolean true under
    // "error" makes the answer Refused; otherwise the score is taken as Held.
    if (const auto it = body.find("error"); it != body.end() && it->is_boolean()) response.error = it->get<bool>();
    if (const auto it = body.find("message"); it != body.end() && it->is_string()) response.message = it->get<std::string>();
    tell(response.error ? Answer::Refused : Answer::Held);
    ShowResult(response.message);
}

// The hint is written on every call, so a result without one clears the line left by an earlier
// network failure. A panel without the hint object is accepted silently, while a missing "result"
// text is logged.
void Post::ShowResult(const std::string& text, const std::string& hint) {
    if (GameObject* line = world().Find(kHintObject))
        if (Text* label = line->GetComponent<Text>()) label->text = hint;
    GameObject* result = world().Find("result");
    Text* label = result ? result->GetComponent<Text>() : nullptr;
    if (!label) {
        Log("leaderboard: no text object \"result\" to show: " + text);
        return;
    }
    label->text = text;
}
