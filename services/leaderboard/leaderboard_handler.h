#pragma once
// The "Leaderboard" screen: downloads the whole board once, when created, and builds one row
// per entry, for the first MaxRows() entries, under `container` from the row template `sample`
// (children "place", "mid", "username", "score", each with a text).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

class LeaderboardHandler : public engine::ComponentT<LeaderboardHandler> {
public:
    engine::Ref<engine::GameObject> container;
    engine::Ref<engine::GameObject> sample;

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
    void VisitRefs(engine::RefVisitor& v) override {
        v(container);
        v(sample);
    }

private:
    void GetLeaderboard();
    void AddRow(int place, const Leaderboard& entry);
};
