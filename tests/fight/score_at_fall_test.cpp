// The score stops at the player's fall: a spell still in flight that kills after the fall adds
// nothing, so the HUD, the game-over panel and the submitted score are the same number.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/ui/text.h"
#include "tests/support/scene_test.h"
#include "tests/support/stub_server.h"

using namespace engine;
using Arcwyn::Characters::Enemy::Enemy;

namespace {

struct ScoreAtFall : testing_support::SceneTest {
    client_testing::StubServer server{[](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"error":false,"message":"Saved"})", "application/json");
    }};
    client_testing::ScopedEnv url{"ARCWYN_LEADERBOARD_URL", server.base()};
};

TEST_F(ScoreAtFall, AKillAfterTheFallCountsNowhere) {
    world.LoadSceneNow("survival");
    world.Run(1.2f);  // the first enemy walks in
    // By handle: the fallen enemy's object goes a second after its death.
    const Ref<Enemy> enemy = world.FindObjectOfType<Enemy>();
    ASSERT_TRUE(enemy);
    enemy->SetHp(1);
    auto* player = Arcwyn::Characters::Player::Instance.get();
    player->GiveScore(3);  // as if from earlier kills

    DrawV();  // Fireball, on its way across the field...
    TapCast();
    player->TakeDamage(500);  // ...as the player falls
    ASSERT_TRUE(player->IsDead());
    world.Run(4.0f);
    ASSERT_TRUE(!enemy || enemy->IsDead()) << "the spell in flight should still kill";

    EXPECT_EQ(player->score, 3);
    EXPECT_EQ(TextOf("Score"), "Score: 3");
    EXPECT_EQ(TextOf("Yourscore"), "Your score: 3");
    Tap("Submit");
    for (int i = 0; i < 300 && TextOf("result").empty(); ++i) {
        world.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(TextOf("result"), "Saved");
    EXPECT_NE(server.last().body.find("score=3"), std::string::npos) << server.last().body;
}

}  // namespace
