#pragma once
// The "Leaderboard" screen: downloads the whole board once, when created, and builds one row
// per entry, for the first MaxRows() entries, under `container` from the row template `sample`
// (children "place", "mid", "username", "score", each with a text, and "Mine", shown on the rows
// of scores sent from this device). The download runs in the background while the screen goes
// on, `status` saying that it is loading; when the board cannot be had, `status` says so in one
// line and `retry` (a control bound to Retry) is shown; the details go to the log.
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
    // The row's child shown on the scores this device sent.
    static constexpr const char* kMineMark = "Mine";

    // The same base URL as Post::URL().
    static std::string URL();
    static constexpr const char* GET_METHOD = "get";

    struct Leaderboard {
        std::string match_id;
        std::string username;
        std::string score;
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
    void VisitRefs(engine::RefVisitor& v) override;
    // Whether the board is being downloaded.
    bool downloading() const { return downloading_; }

private:
    engine::Routine GetLeaderboard();
    void AddRow(int place, const Leaderboard& entry);
    // `text` in the status line; the retry control shows with a failure.
    void ShowStatus(const std::string& text, bool failed);

    std::vector<engine::Ref<engine::GameObject>> rows_;
    bool downloading_ = false;
};
