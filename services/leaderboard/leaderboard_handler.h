#pragma once
// The "Leaderboard" screen: downloads the whole board once, when created, and builds one row
// per entry under `container` from the row template `sample` (children "place", "mid",
// "username", "score", each with a text). When the board cannot be had, `status` says so in one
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
    static constexpr const char* kOffline = "Cannot reach the leaderboard. Check your connection.";
    static constexpr const char* kUnavailable = "The leaderboard is not answering. Try again soon.";
    static constexpr const char* kEmpty = "No scores yet. Be the first!";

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
    // Fills the record by field name: unknown keys are ignored, missing ones keep their defaults.
    // Throws nlohmann::json::exception on text that is not JSON.
    static LeaderboardCont Parse(const std::string& body);

    void OnCreate() override;
    void Back();
    // Bound to `retry`: the rows shown so far go and the board is downloaded again.
    void Retry();
    void VisitRefs(engine::RefVisitor& v) override;

private:
    engine::Routine GetLeaderboard();
    void AddRow(int place, const Leaderboard& entry);
    // `text` in the status line; the retry control shows with a failure.
    void ShowStatus(const std::string& text, bool failed);

    std::vector<engine::Ref<engine::GameObject>> rows_;
    bool downloading_ = false;
};
