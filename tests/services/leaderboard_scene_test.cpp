// The real "Leaderboard" scene: rows for the server's entries in a list that scrolls, and Back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

using namespace engine;
using client_testing::ScopedEnv;
using client_testing::StubServer;

namespace {

StubServer BoardOf(int entries) {
    nlohmann::json matches = nlohmann::json::array();
    for (int i = 0; i < entries; ++i)
        matches.push_back({{"match_id", "mid" + std::string(32, 'a')}, {"username", "Player " + std::to_string(i)},
                           {"score", std::to_string(1000 - i)}});
    const std::string body = nlohmann::json{{"current_season", 1}, {"matches", matches}}.dump();
    return StubServer([body](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
}

struct LeaderboardScene : ::testing::Test {
    testing_support::TestWorld w;
    LogCapture log;
    void Open(const std::string& base) {
        const ScopedEnv url("ARCWYN_LEADERBOARD_URL", base);
        Screen::SetSize(1280, 720);
        RegisterAllScenes(w);
        ASSERT_TRUE(w.LoadSceneNow("Leaderboard"));
        w.Frames(2);
    }
    std::vector<GameObject*> Rows() const {
        std::vector<GameObject*> rows;
        for (Transform* t : w.FindIncludingInactive("Content")->transform().children())
            if (t->gameObject().activeSelf()) rows.push_back(&t->gameObject());
        return rows;
    }
    static std::string Cell(GameObject* row, const char* name) {
        return row->transform().Find(name)->gameObject().GetComponent<Text>()->text;
    }
};

TEST_F(LeaderboardScene, ListsEveryEntryInAListThatScrolls) {
    StubServer stub = BoardOf(30);
    Open(stub.base());
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 30u);
    EXPECT_EQ(Cell(rows.front(), "place"), "1.");
    EXPECT_EQ(Cell(rows.front(), "username"), "Player 0");
    EXPECT_EQ(Cell(rows.back(), "place"), "30.");
    EXPECT_EQ(Cell(rows.back(), "score"), "971");
    EXPECT_FALSE(w.FindIncludingInactive("Row")->activeSelf()) << "the template stays hidden";
    ScrollList* list = w.FindObjectOfType<ScrollList>();
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->maxScrollOffset(), 0.0f) << "thirty rows do not fit one screen";
}

TEST_F(LeaderboardScene, WithoutAServerTheScreenStillOffersBack) {
    Open("http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/");
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(log.lines().empty());
    w.Find("Back")->GetComponent<Button>()->onClick.Invoke();
    w.Frames(1);
    EXPECT_EQ(w.sceneName(), "Menu");
}

TEST_F(LeaderboardScene, BackAfterTheHandlerHasGoneDoesNothing) {
    Open("http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/");
    w.Destroy(w.Find("LeaderboardHandler"));
    w.Frames(1);
    w.Find("Back")->GetComponent<Button>()->onClick.Invoke();
    w.Frames(1);
    EXPECT_EQ(w.sceneName(), "Leaderboard");
}

}  // namespace
