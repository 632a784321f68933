// The survival scene's game-over submission end to end: the driver's PostScore sends this run's
// match id, the typed name and the score to a real server, and the answer appears in "result".
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/platform/http.h"
#include "engine/render/screen.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "modes/main.h"
#include "modes/survival_motor.h"
#include "tests/server/server_process.h"
#include "tests/support/stub_server.h"
#include "tests/support/test_support.h"

using namespace engine;

TEST(SurvivalSubmission, TheFinalScoreReachesTheBoardWithTheTypedName) {
    const std::string db = "sqlite:" + testing_support::MakeTempDir("survival-db") + "/lb.sqlite3";
    server_testing::ServerProcess server({"--db", db});
    ASSERT_TRUE(server.started()) << server.Output();
    const std::string base = server.origin() + "/wp-json/leaderboard/v1/";
    const client_testing::ScopedEnv url("ARCWYN_LEADERBOARD_URL", base);

    testing_support::TestWorld w;
    LogCapture log;
    Screen::SetSize(1280, 720);
    RegisterAllScenes(w);
    ASSERT_TRUE(w.LoadSceneNow("survival"));
    w.Frames(3);
    Main* driver = Main::Instance.get();
    ASSERT_NE(driver, nullptr);
    Arcwyn::Characters::Player* player = Arcwyn::Characters::Player::Instance.get();
    ASSERT_NE(player, nullptr);
    player->score = 77;
    driver->username->SetText("Ann & Bo = best");
    w.FindIncludingInactive("GameOver")->SetActive(true);  // as when the player character dies
    Text* result = w.Find("result")->GetComponent<Text>();

    driver->PostScore();
    for (int i = 0; i < 600 && result->text.empty(); ++i) {
        w.Step(1 / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(result->text, "Score saved: place 1 of 1");

    const auto board = nlohmann::json::parse(HttpGet(base + "get").body);
    ASSERT_EQ(board["matches"].size(), 1u);
    EXPECT_EQ(board["matches"][0]["match_id"], SurvivalMotor::matchID);
    EXPECT_EQ(board["matches"][0]["username"], "Ann & Bo = best");
    EXPECT_EQ(board["matches"][0]["score"], "77");

    driver->PostScore();  // the same run again (as after a lost answer): the server keeps the first
    for (int i = 0; i < 600 && result->text == "Score saved: place 1 of 1"; ++i) {
        w.Step(1 / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(result->text, "already saved");
}
