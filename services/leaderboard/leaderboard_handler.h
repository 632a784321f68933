#pragma once
// The "Leaderboard" screen: downloads the whole board once, when created, and builds one row
// per entry, for the first MaxRows() entries, under `container` from the row template `sample`
// (children "place", "mid", "username", "score", each with a text; "Mine", shown on the rows
// of scores sent from this device; "run", a text that marks a verified run, and "Watch", the
// control that plays it). The download runs in the background while the screen goes on,
// `status` saying that it is loading; when the board cannot be had, `status` says so in one line
// and `retry` (a control bound to Retry) is shown; the details go to the log.
//
// Watch downloads a verified run (GET <base>run/<match id>) and asks the app to play it
// (services/runs/watch_request.h); `status` says while it loads and when it cannot be had.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace engine {
class Text;
}

class LeaderboardHandler : public engine::ComponentT<LeaderboardHandler> {
public:
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> sample;
    engine::Ref<engine::Text> status;
    engine::Ref<engine::GameObject> retry;

    // The lines `status` shows.
    static constexpr const char* kLoading = "Loading the leaderboard\xE2\x80\xA6";  // …
    static constexpr const char* kOffline = "Cannot reach the leaderboard. Check your connection.";
    static constexpr const char* kUnavailable = "The leaderboard is not answering. Try again soon.";
    static constexpr const char* kEmpty = "No scores yet. Be the first!";
    static constexpr const char* kLoadingRun = "Loading the run...";
    static constexpr const char* kRunUnavailable = "That run cannot be loaded now. Try again soon.";
    // What "run" shows on a row whose run the server has played again and found true.
    static constexpr const char* kVerifiedMark = "\xE2\x9C\x93";  // a check mark
    // The row's child shown on the scores this device sent.
    static constexpr const char* kMineMark = "Mine";

    // The same base URL as Post::URL().
    static std::string URL();
    static constexpr const char* GET_METHOD = "get";
    // Where a verified run's recording is downloaded from: URL() + RUN_METHOD + match id.
    static constexpr const char* RUN_METHOD = "run/";
    // The run's state on the board: "verified", "pending", "failed", "none", "other version".
    static constexpr const char* kVerified = "verified";

    struct Leaderboard {
        std::string match_id;
        std::string username;
        std::string score;
        std::string run;  // empty when the server does not say
    };
    struct LeaderboardCont {
        int32_t current_season = 0;
        std::vector<Leaderboard> matches;
    };
    // Rows shown at most: setting "leaderboard_max_rows" (1 to kMostRows), default 100, the
    // board our server sends by default; a phone screen shows about ten at a time.
    static constexpr int kDefaultMaxRows = 100;
    static constexpr int kMostRows = 100000;
    static int MaxRows();

    // Fills the record by field name, with at most `maxRows` entries (the first ones): unknown
    // keys are ignored, missing ones keep their defaults. An answer of the wrong shape (not an
    // object, or "matches" not an array) gives an empty record and its log line in `problem`.
    // Throws nlohmann::json::exception on text that is not JSON.
    static LeaderboardCont Parse(const std::string& body, int maxRows = kDefaultMaxRows, std::string* problem = nullptr);

    void OnCreate() override;
    void Back();
    // Bound to `retry`: the rows shown so far go and the board is downloaded again.
    void Retry();
    // Bound to a verified row's Watch: downloads the run and asks the app to play it.
    void Watch(const std::string& matchId);
    void VisitRefs(engine::RefVisitor& v) override;
    // Whether the board is being downloaded.
    bool downloading() const { return downloading_; }

private:
    engine::Routine GetLeaderboard();
    engine::Routine GetRun(std::string matchId);
    void AddRow(int place, const Leaderboard& entry);
    // `text` in the status line; the retry control shows with a failure.
    void ShowStatus(const std::string& text, bool failed);

    std::vector<engine::Ref<engine::GameObject>> rows_;
    bool downloading_ = false;
    bool loadingRun_ = false;
};
