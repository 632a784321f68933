/*
 * Downloads the score board, turns it into rows cloned from a template, and fetches the recording
 * of a verified run for playing. OnCreate and Retry start GetLeaderboard, which passes the answer
 * through Parse and calls AddRow for each entry kept. A row's Watch button leads through Watch to
 * GetRun, which checks the recording before asking for playback. Both routines report through the
 * one status line, and their flags downloading_ and loadingRun_ make Watch ignore presses while
 * either is waiting for the network.
 */
#include "services/leaderboard/leaderboard_handler.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/platform/http.h"
#include "engine/platform/resources.h"
#include "engine/replay/run_script.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "services/leaderboard/sent_scores.h"
#include "services/runs/watch_request.h"

using namespace engine;

namespace {

// A text field read by name; numbers are taken as their text, other kinds keep the default.
void ReadText(const nlohmann::json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    // A score sent as 1500 or as "1500" gives the same text, while null or true leaves the field
    // as it was.
    if (it->is_string()) out = it->get<std::string>();
    else if (it->is_number()) out = it->dump();
}

// A row lacking the child, or whose child has no Text, is still shown: the gap is only logged.
void SetChildText(GameObject& row, const char* child, const std::string& text) {
    Transform* t = row.transform().Find(child);
    Text* label = t ? t->gameObject().GetComponent<Text>() : nullptr;
    if (label) label->text = text;
    else Log(std::string("leaderboard: the row template has no text \"") + child + "\"");
}

}  // namespace

std::string LeaderboardHandler::URL() { return Setting("leaderboard_url", ""); }

// The whole setting must be a number in range, otherwise the default applies. "250" gives 250,
// while "250x", "0", "100001" and an empty setting all give 100. A number too large for long is
// clamped by strtol and then fails the range check.
int LeaderboardHandler::MaxRows() {
    const std::string text = Setting("leaderboard_max_rows", "");
    char* end = nullptr;
    const long rows = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || rows < 1 || rows > kMostRows) return kDefaultMaxRows;
    return static_cast<int>(rows);
}

LeaderboardHandler::LeaderboardCont LeaderboardHandler::Parse(const std::string& body, int maxRows, std::string* problem) {
    // Entries past the first maxRows are dropped as they are read, so however long the list,
    // only those are ever held.
    bool inMatches = false;
    int64_t entries = 0;
    // The parser calls this as it reads, and returning false discards the value just read. The
    // keys of the outer object come at depth 1 and the items of "matches" at depth 2, so fields
    // inside an item (depth 3) are not counted. An item counts when it ends: with maxRows 2, the
    // third raises entries to 3 and is dropped.
    const auto keep = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (depth == 1 && event == Event::key) inMatches = parsed == "matches";
        if (!inMatches || depth != 2) return true;
        const bool entryEnds = event == Event::object_end || event == Event::array_end || event == Event::value;
        return !entryEnds || ++entries <= maxRows;
    };
    const nlohmann::json json = nlohmann::json::parse(body, keep);
    LeaderboardCont board;
    if (!json.is_object()) {
        if (problem) *problem = "JSON parse error: the answer is not a JSON object";
        return board;
    }
    if (const auto it = json.find("current_season"); it != json.end() && it->is_number_integer())
        board.current_season = it->get<int32_t>();
    const auto matches = json.find("matches");
    if (matches == json.end()) return board;  // a missing key keeps its default
    if (!matches->is_array()) {
        if (problem) *problem = "JSON parse error: \"matches\" is not an array";
        return board;
    }
    for (const nlohmann::json& item : *matches) {
        Leaderboard entry;
        // An item that is not an object still adds an empty entry, so the ones after it keep their
        // place: in [a, 7, b], b stays third.
        if (item.is_object()) {
            ReadText(item, "match_id", entry.match_id);
            ReadText(item, "username", entry.username);
            ReadText(item, "score", entry.score);
            ReadText(item, "run", entry.run);
        }
        board.matches.push_back(std::move(entry));
    }
    return board;
}

void LeaderboardHandler::OnCreate() { StartRoutine(GetLeaderboard()); }

void LeaderboardHandler::VisitRefs(RefVisitor& v) {
    v(container);
    v(sample);
    v(status);
    v(retry);
    for (auto& row : rows_) v(row);
}

void LeaderboardHandler::Back() { world().LoadScene("Menu"); }

void LeaderboardHandler::Retry() {
    if (downloading_) return;
    for (const auto& row : rows_)
        if (GameObject* o = row.get()) world().Destroy(o);
    // The list is emptied along with the objects, so it holds only the rows that the next download
    // adds.
    rows_.clear();
    StartRoutine(GetLeaderboard());
}

Routine LeaderboardHandler::GetLeaderboard() {
    // The download runs in the background on every platform; the screen goes on meanwhile.
    downloading_ = true;
    ShowStatus(kLoading, false);
    WebRequest www = WebRequest::Get(URL() + GET_METHOD);
    co_await www.Send();
    // Cleared before the answer is examined, so that every early exit below leaves Retry and Watch
    // usable.
    downloading_ = false;
    const HttpResponse& answer = www.response();
    if (answer.networkError) {
        Log(answer.error);
        ShowStatus(kOffline, true);
        co_return;
    }
    Log(answer.body);
    if (answer.status < 200 || answer.status >= 300) {
        Log("Error response code:" + std::to_string(answer.status));
        ShowStatus(kUnavailable, true);
        co_return;
    }
    LeaderboardCont board;
    std::string problem;
    try {
        // Parse fails in two ways, by throwing on text that is not JSON and by filling problem on
        // JSON of the wrong shape, so both are handled here.
        board = Parse(answer.body, MaxRows(), &problem);
    } catch (const nlohmann::json::exception& e) {
        Log(e.what());
        ShowStatus(kUnavailable, true);
        co_return;
    }
    if (!problem.empty()) {  // an answer of the wrong shape is as unreadable as one that is not JSON
        Log(problem);
        ShowStatus(kUnavailable, true);
        co_return;
    }
    GameObject* row = sample.get();
    if (!row || !container) {
        Log("leaderboard: the screen has no row template or container");
        co_return;
    }
    // AddRow does not switch its copies on, so the template is active while it is being copied and
    // hidden again afterwards.
    row->SetActive(true);
    int place = 0;
    for (const Leaderboard& entry : board.matches) AddRow(++place, entry);
    row->SetActive(false);
    // The list laid its content out earlier in this frame: the new rows are put in place now, so
    // that the frame which shows them first does not show them piled at the top.
    if (Transform* holder = container->transform().parent())
        if (auto* list = holder->gameObject().GetComponent<ScrollList>()) list->Layout();
    ShowStatus(board.matches.empty() ? kEmpty : "", false);
}

// A press that comes while the board or another run is loading, or while a run is already being
// watched, is dropped, not queued.
void LeaderboardHandler::Watch(const std::string& matchId) {
    if (downloading_ || loadingRun_ || Runs::Watching()) return;
    StartRoutine(GetRun(matchId));
}

// The id is taken by value because the routine goes on after its caller has returned; a reference
// could outlive the string it names.
Routine LeaderboardHandler::GetRun(std::string matchId) {
    loadingRun_ = true;
    ShowStatus(kLoadingRun, false);
    // A long fight's recording is some megabytes, which a phone's network takes a while to bring.
    WebRequest www = WebRequest::Get(URL() + RUN_METHOD + PercentEncode(matchId));
    www.AcceptCompressed();
    www.SetTimeout(std::chrono::seconds(60));
    co_await www.Send();
    loadingRun_ = false;
    const HttpResponse& answer = www.response();
    // The parsed run serves only to prove that the recording can be read; what is handed on for
    // playing is the answer's text. An empty problem after the checks means success.
    RunScript run;
    std::string problem;
    if (answer.networkError) problem = answer.error;
    else if (answer.status != 200) problem = "status " + std::to_string(answer.status);
    else if (!ParseRunScript(answer.body, run, problem, RunScriptLimits::Recording()))
        problem = "the recording cannot be read: " + problem;
    if (!problem.empty()) {
        Log("leaderboard: the run of " + matchId + " cannot be had: " + problem);
        // Passing false keeps the retry control hidden, since that control reloads the board and
        // not the run.
        ShowStatus(kRunUnavailable, false);
        co_return;
    }
    ShowStatus("", false);
    Runs::RequestWatch({answer.body, matchId, false});
}

// Both objects are optional. Empty text hides the line, and each call sets the retry control anew,
// so the first status of a new download also hides the control left by an earlier failure.
void LeaderboardHandler::ShowStatus(const std::string& text, bool failed) {
    if (Text* line = status.get()) {
        line->text = text;
        line->gameObject().SetActive(!text.empty());
    }
    if (GameObject* control = retry.get()) control->SetActive(failed);
}

void LeaderboardHandler::AddRow(int place, const Leaderboard& entry) {
    GameObject* row = world().Instantiate(*sample, &container->transform());
    // Remembered so that Retry can destroy it.
    rows_.push_back(row);
    SetChildText(*row, "place", std::to_string(place) + ".");
    SetChildText(*row, "mid", entry.match_id);
    SetChildText(*row, "username", entry.username);
    SetChildText(*row, "score", entry.score);
    // The mark may be absent from the template without a log line, unlike the text children above.
    if (Transform* mark = row->transform().Find(kMineMark)) mark->gameObject().SetActive(SentScores::SentFromHere(entry.match_id));
    // The match is exact: "pending" or an empty state gets neither the check mark nor the Watch
    // control.
    const bool verified = entry.run == kVerified;
    SetChildText(*row, "run", verified ? kVerifiedMark : "");
    // Only a verified run can be downloaded; the others show no Watch.
    Transform* watch = row->transform().Find("Watch");
    if (!watch) return;
    watch->gameObject().SetActive(verified);
    if (auto* button = watch->gameObject().GetComponent<Button>(); button && verified) {
        // The listener can outlive both this call and the screen. It therefore copies the id, as
        // entry belongs to a board that ends with GetLeaderboard, and holds a Ref that it tests
        // before calling Watch.
        const Ref<LeaderboardHandler> self = this;
        button->onClick.AddListener([self, id = entry.match_id] {
            if (LeaderboardHandler* h = self.get()) h->Watch(id);
        });
    }
}
