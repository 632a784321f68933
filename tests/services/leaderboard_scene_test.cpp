// The real "Leaderboard" scene: rows for the server's entries in a list that scrolls, and Back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "services/leaderboard/leaderboard_handler.h"
#include "engine/core/scene_registry.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "tests/support/scene_test.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

using namespace engine;
using client_testing::ScopedEnv;
using client_testing::StubServer;

namespace {

// Entry i is "Player i" with score 1000 - i, sent as text, so of 30 entries the last scores 971.
// All entries share one match id, which the screen must accept without merging rows.
StubServer BoardOf(int entries) {
    // Starts as an explicit array so that BoardOf(0) sends "matches":[]. A default json value
    // would be written as null, which is not an empty board.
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
        // The download runs in the background: frames go on until it has ended.
        for (int i = 0; i < 3000 && w.FindObjectOfType<LeaderboardHandler>()->downloading(); ++i) {
            w.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        w.Frames(2);  // the list lays its rows out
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
    // A positive offset means the content is taller than its view, so the list really has
    // somewhere to scroll.
    EXPECT_GT(list->maxScrollOffset(), 0.0f) << "thirty rows do not fit one screen";
}

// The rows come at a frame of the network's choosing, after the list has laid out its content:
// they stand in place, top down inside the list, in the very frame that shows them first.
TEST_F(LeaderboardScene, TheRowsStandInPlaceInTheFrameTheyComeIn) {
    StubServer stub = BoardOf(3);
    const ScopedEnv url("ARCWYN_LEADERBOARD_URL", stub.base());
    Screen::SetSize(1280, 720);
    RegisterAllScenes(w);
    ASSERT_TRUE(w.LoadSceneNow("Leaderboard"));
    for (int i = 0; i < 3000 && Rows().empty(); ++i) {
        w.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const Rect list = ScreenRectOf(*w.Find("List"));
    float above = list.yMax();
    for (GameObject* row : rows) {
        const Rect r = ScreenRectOf(*row);
        EXPECT_LE(r.yMax(), above + 0.5f) << Cell(row, "place") << " stands over the row before it or the list's top";
        EXPECT_GE(r.yMin(), list.yMin() - 0.5f) << Cell(row, "place");
        above = r.yMin();
    }
}

// With nothing listening, the scene must still load and its Back button must still lead to the
// menu.
TEST_F(LeaderboardScene, WithoutAServerTheScreenStillOffersBack) {
    Open("http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/");
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(log.lines().empty());
    w.Find("Back")->GetComponent<Button>()->onClick.Invoke();
    w.Frames(1);
    EXPECT_EQ(w.sceneName(), "Menu");
}

// The button outlives the handler its click relies on. The click must then be harmless and leave
// the current scene in place.
TEST_F(LeaderboardScene, BackAfterTheHandlerHasGoneDoesNothing) {
    Open("http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/");
    w.Destroy(w.Find("LeaderboardHandler"));
    // This frame lets the requested destruction happen before the button is pressed.
    w.Frames(1);
    w.Find("Back")->GetComponent<Button>()->onClick.Invoke();
    w.Frames(1);
    EXPECT_EQ(w.sceneName(), "Leaderboard");
}

}  // namespace

namespace {

// The screen as a player meets it when the board cannot be had: one line that says so and a
// Retry, tapped through the real input path.
struct LeaderboardStatus : testing_support::SceneTest {
    std::unique_ptr<ScopedEnv> url;
    void PointAt(const std::string& base) {
        url.reset();
        url = std::make_unique<ScopedEnv>("ARCWYN_LEADERBOARD_URL", base);
    }
    std::string Status() const {
        GameObject* o = world.Find("Status");
        return o ? o->GetComponent<Text>()->text : "<none>";
    }
    // Frames go on until the download has ended.
    void Settle() {
        ASSERT_TRUE(FramesUntil([&] { return !world.FindObjectOfType<LeaderboardHandler>()->downloading(); }));
        world.Frames(1);
    }
    size_t Rows() const {
        size_t n = 0;
        for (Transform* t : world.FindIncludingInactive("Content")->transform().children())
            n += t->gameObject().activeSelf() && !t->gameObject().destroyRequested();
        return n;
    }
};

TEST_F(LeaderboardStatus, OfflineSaysSoInOneLineAndRetryFetchesTheBoard) {
    PointAt("http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/");
    ASSERT_TRUE(world.LoadSceneNow("Leaderboard"));
    Settle();
    EXPECT_EQ(Status(), "Cannot reach the leaderboard. Check your connection.");
    EXPECT_EQ(Rows(), 0u);
    ASSERT_NE(world.Find("Retry"), nullptr);

    Tap("Retry");  // still offline
    Settle();
    EXPECT_EQ(Status(), "Cannot reach the leaderboard. Check your connection.");

    StubServer board = BoardOf(3);  // the connection is back
    PointAt(board.base());
    Tap("Retry");
    Settle();
    EXPECT_EQ(Rows(), 3u);
    EXPECT_EQ(world.Find("Status"), nullptr);
    EXPECT_EQ(world.Find("Retry"), nullptr);
}

TEST_F(LeaderboardStatus, AFailingOrEmptyBoardIsToldApart) {
    StubServer failing([](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    PointAt(failing.base());
    ASSERT_TRUE(world.LoadSceneNow("Leaderboard"));
    Settle();
    EXPECT_EQ(Status(), "The leaderboard is not answering. Try again soon.");
    EXPECT_NE(world.Find("Retry"), nullptr);

    StubServer empty = BoardOf(0);
    PointAt(empty.base());
    Tap("Retry");
    Settle();
    EXPECT_EQ(Status(), "No scores yet. Be the first!");
    EXPECT_EQ(world.Find("Retry"), nullptr);
}

// A server that takes the connection and never answers holds the download, not the screen: the
// scene loads at once and draws its frames, saying that it is loading, until the download gives
// up at its time-out and says so.
TEST_F(LeaderboardStatus, ASilentServerHoldsTheDownloadWhileTheScreenGoesOn) {
    const ScopedEnv timeout("ARCWYN_HTTP_TIMEOUT_SECONDS", "0.5");
    client_testing::SilentServer silent;
    PointAt("http://127.0.0.1:" + std::to_string(silent.port()) + "/wp-json/leaderboard/v1/");
    ASSERT_TRUE(world.LoadSceneNow("Leaderboard"));
    world.Frames(1);
    EXPECT_EQ(Status(), LeaderboardHandler::kLoading);
    EXPECT_EQ(world.Find("Retry"), nullptr);
    ASSERT_NE(world.Find("Back"), nullptr);

    const uint64_t before = world.time().frameCount;
    Settle();
    EXPECT_GT(world.time().frameCount, before + 10) << "frames went on while the download waited";
    EXPECT_EQ(Status(), LeaderboardHandler::kOffline);
    EXPECT_TRUE(log.Contains("timed out after 500 milliseconds"));
}

}  // namespace
