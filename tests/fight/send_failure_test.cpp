// A score that cannot be sent, through the real survival scene: the game-over panel's "result"
// shows the request's address and the error, the line under it says what to do, and the log
// gets the error.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "characters/player.h"
#include "engine/ui/text.h"
#include "services/leaderboard/post.h"
#include "tests/support/scene_test.h"
#include "tests/support/stub_server.h"

using namespace engine;

namespace {

struct SendFailure : testing_support::SceneTest {
    const std::string base = "http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/wp-json/leaderboard/v1/";
    client_testing::ScopedEnv url{"ARCWYN_LEADERBOARD_URL", base};
};

TEST_F(SendFailure, ShowsTheAddressAndTheErrorWithAHintAndLogsTheError) {
    world.LoadSceneNow("survival");
    world.Frames(3);
    Arcwyn::Characters::Player::Instance->TakeDamage(500);
    WaitForPanel();
    Tap("Submit");
    for (int i = 0; i < 600 && TextOf("result").empty(); ++i) {
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const std::string shown = TextOf("result");
    ASSERT_EQ(shown.rfind(base + "add ", 0), 0u) << shown;
    const std::string error = shown.substr((base + "add ").size());
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.Contains(error)) << error;
    EXPECT_EQ(TextOf(Post::kHintObject), Post::kNotSent);
}

}  // namespace
