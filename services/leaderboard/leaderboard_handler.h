#pragma once
// The "Leaderboard" screen: downloads the whole board once, when created, and builds one row
// per entry under `container` from the row template `sample` (children "place", "mid",
// "username", "score", each with a text).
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
    // Fills the record by field name: unknown keys are ignored, missing ones keep their defaults.
    // Throws nlohmann::json::exception on text that is not JSON.
    static LeaderboardCont Parse(const std::string& body);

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
