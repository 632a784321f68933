/*
 * Runs the survival mode with exact frame lengths and checks its two timers: one spawns enemies in
 * waves, the other raises the level and opens the upgrade panel. Each test builds the small scene
 * with StartScene, steps the clock to an expected moment and reads the level, the HUD text and the
 * enemies found. A level-up also pauses the game until the panel has finished closing, so a test
 * that wants play to go on must close the panel and let its animation run out.
 */
#include "modes/survival_motor.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/talent_manager.h"
#include "tests/support/test_support.h"

namespace {

using Arcwyn::Characters::Player;
using Arcwyn::Characters::Enemy::Enemy;

// Binary-exact frames, so that timers run out on frame boundaries.
constexpr float kFrame = 1.0f / 64.0f;

class SurvivalMotorTest : public ::testing::Test {
protected:
    void SetUp() override { engine::SetLogToStderr(false); }

    // The survival scene in small. `configure` may change the driver's scene values.
    void StartScene(const std::function<void(SurvivalMotor&)>& configure = {}) {
        // The first spawn test takes pixel 1280, 0 as the bottom-right corner, so it depends on
        // this size.
        engine::Screen::SetSize(1280, 720);
        world.Build([&] {
            engine::Camera::CreateMain(world);

            // Far to the left, so that no enemy reaches the player during a test.
            engine::GameObject* playerObj = world.CreateObject("Player(Clone)");
            playerObj->transform().SetPosition({-100, -4, 0});
            player = playerObj->AddComponent<Player>();

            hud = world.CreateObject("LevelInfo")->AddComponent<engine::Text>();
            engine::GameObject* panelObj = world.CreateObject("UpgradePanel");
            // Switched off before the window is added, because the panel has to count as closed
            // until the first level-up.
            panelObj->SetActive(false);
            panel = panelObj->AddComponent<engine::Window>();
            talents = world.CreateObject("Talents")->AddComponent<TalentManager>();

            // The templates stand in for the scene's enemy prefabs. They are not found as enemies
            // themselves: the list stays empty until the first spawn, and the copies carry
            // "(Clone)" in their name.
            engine::GameObject* goblin = world.CreateTemplate("Goblin");
            goblin->AddComponent<Enemy>();
            engine::GameObject* demon = world.CreateTemplate("Demon");
            demon->AddComponent<Enemy>();

            motor = world.CreateObject("Survival")->AddComponent<SurvivalMotor>();
            motor->levelInfo = hud;
            motor->enemies = {goblin};
            motor->boss = demon;
            motor->upgradeUI = panel;
            // Rules out the random short wait after a spawn, which would make the spawn times
            // unpredictable. The configure callback runs after this and can override it.
            motor->Chance = 0;
            if (configure) configure(*motor);
        });
        world.Frames(1, kFrame);
    }

    // Tests take back() as the newest enemy, so they rely on the result being in order of
    // creation.
    std::vector<Enemy*> Enemies() const { return world.FindObjectsOfType<Enemy>(); }

    // Steps until the game clock reads `t` (frames are exact, so this lands on it).
    void RunUntil(float t) {
        while (engine::Time::time() < t - 1e-5f) world.Frames(1, kFrame);
    }
    // The pause ends when the closing animation does, not when closing begins, hence the animation
    // time plus a margin of 0.1 s. The game clock moves on meanwhile, and the timers run again for
    // what is left of the margin.
    void ClosePanel() {
        motor->CloseUpgradeUI();
        world.Run(panel->animationSeconds + 0.1f, kFrame);
    }

    testing_support::TestWorld world;
    Player* player = nullptr;
    engine::Text* hud = nullptr;
    engine::Window* panel = nullptr;
    TalentManager* talents = nullptr;
    SurvivalMotor* motor = nullptr;
};

TEST_F(SurvivalMotorTest, SceneStartAndFirstSpawn) {
    // Must exist before the scene starts, since the match ID is logged during the start.
    engine::LogCapture log;
    StartScene();
    EXPECT_EQ(SurvivalMotor::Instance.get(), motor);
    EXPECT_EQ(hud->text, "level: 1\nwave: 0");
    EXPECT_TRUE(std::regex_match(SurvivalMotor::matchID, std::regex("mid[0-9a-f]{32}")));
    // matchID already begins with "mid", so the logged text has the prefix twice.
    EXPECT_TRUE(log.Contains("mid" + SurvivalMotor::matchID));
    EXPECT_FALSE(panel->isOpen());

    // One frame short of the first second nothing may have spawned; the next frame brings the
    // first enemy.
    RunUntil(1.0f - kFrame);
    EXPECT_TRUE(Enemies().empty());
    RunUntil(1.0f);
    const std::vector<Enemy*> spawned = Enemies();
    ASSERT_EQ(spawned.size(), 1u);
    const Enemy* enemy = spawned.front();
    EXPECT_EQ(enemy->gameObject().name, "Goblin(Clone)");
    EXPECT_EQ(enemy->Level(), 1);
    // Health is 15 plus 4 per level in the cases tested: 19 at level 1, 23 at level 2 and 39 at
    // level 6.
    EXPECT_FLOAT_EQ(enemy->Hp(), 19.0f);
    EXPECT_FALSE(enemy->Boss);
    // At the bottom-right corner of the screen, one unit up.
    const engine::Vec3 corner = engine::Camera::main()->ScreenToWorldPoint({1280, 0, 0});
    EXPECT_FLOAT_EQ(enemy->transform().position().x, corner.x);
    EXPECT_FLOAT_EQ(enemy->transform().position().y, corner.y + 1.0f);
    EXPECT_FLOAT_EQ(enemy->transform().position().z, 0.0f);
    EXPECT_EQ(hud->text, "level: 1\nwave: 1");

    // The second spawn is due at 1.0 + 3.5 = 4.5 s, checked from both sides.
    RunUntil(4.5f - kFrame);
    EXPECT_EQ(Enemies().size(), 1u);
    RunUntil(4.5f);
    EXPECT_EQ(Enemies().size(), 2u);  // every 3.5 s
    EXPECT_TRUE(world.Find("Player(Clone)"));
}

TEST_F(SurvivalMotorTest, LevelUpPausesUntilThePanelHasClosed) {
    StartScene();
    RunUntil(30.0f - kFrame);
    EXPECT_EQ(motor->Level(), 1);
    RunUntil(30.0f);
    EXPECT_EQ(motor->Level(), 2);
    // Enemies have spawned at 1 s and then every 3.5 s up to 29 s, nine in all. A wave of 1 here
    // means that the level-up sets the count back, and to 1 rather than 0.
    EXPECT_EQ(motor->wave(), 1);
    EXPECT_EQ(hud->text, "level: 2\nwave: 1");
    EXPECT_TRUE(panel->isOpen());
    EXPECT_TRUE(motor->AIPause());
    EXPECT_EQ(talents->spendablePoints, 1);
    EXPECT_NE(talents->slot1.spellUpgrade, nullptr);
    // The wait for the next level grows by 2.5 s, from 30 to 32.5, while the wave interval drops
    // by 0.2 s, from 3.5 to 3.3.
    EXPECT_FLOAT_EQ(motor->timeBetweenNextLevel, 32.5f);
    EXPECT_FLOAT_EQ(motor->timeBetweenNextWave, 3.3f);

    // Paused: timers and walking stand still.
    const std::vector<Enemy*> enemies = Enemies();
    ASSERT_FALSE(enemies.empty());
    const float x = enemies.front()->transform().position().x;
    const float levelTimer = motor->levelTimer();
    const float waveTimer = motor->waveTimer();
    // Five seconds are longer than a whole wave interval, so a timer that kept running would have
    // added an enemy.
    world.Run(5.0f, kFrame);
    EXPECT_FLOAT_EQ(enemies.front()->transform().position().x, x);
    EXPECT_FLOAT_EQ(motor->levelTimer(), levelTimer);
    EXPECT_FLOAT_EQ(motor->waveTimer(), waveTimer);
    EXPECT_EQ(Enemies().size(), enemies.size());

    motor->CloseUpgradeUI();
    world.Frames(1, kFrame);
    EXPECT_TRUE(motor->AIPause());  // still closing
    world.Run(panel->animationSeconds + 0.1f, kFrame);
    EXPECT_FALSE(motor->AIPause());
    EXPECT_FALSE(panel->isOpen());
    world.Run(1.0f, kFrame);
    // Enemies walk to the left, so a smaller x shows that walking has resumed.
    EXPECT_LT(enemies.front()->transform().position().x, x);
    EXPECT_LT(motor->levelTimer(), levelTimer);
}

TEST_F(SurvivalMotorTest, WaveIntervalShrinksToJustUnderThree) {
    // A short first wait brings the level-ups quickly. Each one still adds 2.5 s, so the fifth
    // leaves 0.25 + 12.5 = 12.75 s.
    StartScene([](SurvivalMotor& m) { m.timeBetweenNextLevel = 0.25f; });
    std::vector<float> intervals;
    for (int levelUp = 0; levelUp < 5; ++levelUp) {
        while (!panel->isOpen()) world.Frames(1, kFrame);
        intervals.push_back(motor->timeBetweenNextWave);
        ClosePanel();
    }
    ASSERT_EQ(intervals.size(), 5u);
    EXPECT_NEAR(intervals[0], 3.3f, 1e-5f);
    EXPECT_NEAR(intervals[1], 3.1f, 1e-5f);
    EXPECT_NEAR(intervals[2], 2.9f, 1e-5f);
    // The interval loses 0.2 s as long as it is at least 3: from 3.5 to 3.3, 3.1 and 2.9. It then
    // stays there, since 2.9 is already below the limit.
    EXPECT_NEAR(intervals[3], 2.9f, 1e-5f);
    EXPECT_NEAR(intervals[4], 2.9f, 1e-5f);
    EXPECT_FLOAT_EQ(motor->timeBetweenNextLevel, 0.25f + 5 * 2.5f);
}

TEST_F(SurvivalMotorTest, BossAfterTheFifthLevelThenLevelSixAndALongerWait) {
    StartScene();
    // Starting from level 4 makes the first level-up, at 30 s, reach level 5 without sitting
    // through the longer waits in between.
    motor->SetLevel(4);
    RunUntil(30.0f);
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(motor->Level(), 5);
    ClosePanel();
    const size_t before = Enemies().size();

    while (Enemies().size() == before) world.Frames(1, kFrame);
    std::vector<Enemy*> enemies = Enemies();
    const Enemy* boss = enemies.back();
    EXPECT_EQ(boss->gameObject().name, "Demon(Clone)");
    EXPECT_TRUE(boss->Boss);
    EXPECT_FLOAT_EQ(boss->Hp(), 70.0f);
    // The boss keeps the level it was spawned at, and the motor moves on to 6 afterwards.
    EXPECT_EQ(boss->Level(), 5);
    EXPECT_EQ(motor->Level(), 6);
    EXPECT_EQ(hud->text, "level: 6\nwave: 2");
    EXPECT_FALSE(panel->isOpen());  // the boss's level step is no level-up
    EXPECT_EQ(talents->spendablePoints, 1);

    const float bossAt = engine::Time::time();
    // The wait after a boss is 4 s longer than the current interval of 3.3 s, so 7.3 s.
    const float wait = 3.3f + 4.0f;
    // 7.3 s is not a whole number of 1/64 s frames, so the check leaves a small window: two frames
    // before and one after.
    RunUntil(bossAt + wait - 2 * kFrame);
    EXPECT_EQ(Enemies().size(), before + 1);
    RunUntil(bossAt + wait + kFrame);
    enemies = Enemies();
    ASSERT_EQ(enemies.size(), before + 2);
    const Enemy* next = enemies.back();
    EXPECT_FALSE(next->Boss);
    EXPECT_EQ(next->Level(), 6);
    EXPECT_FLOAT_EQ(next->Hp(), 39.0f);
}

TEST_F(SurvivalMotorTest, BothTimersInOneFrameLevelUpFirst) {
    StartScene([](SurvivalMotor& m) { m.timeBetweenNextLevel = 1.0f; });
    RunUntil(1.0f);
    EXPECT_EQ(motor->Level(), 2);
    const std::vector<Enemy*> enemies = Enemies();
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies.front()->Level(), 2);
    EXPECT_FLOAT_EQ(enemies.front()->Hp(), 23.0f);
    // The level-up sets the wave to 1 and the spawn in the same frame makes it 2. The enemy
    // already has level 2, and the new pause does not hold its spawn back.
    EXPECT_EQ(hud->text, "level: 2\nwave: 2");
    EXPECT_TRUE(motor->AIPause());
}

TEST_F(SurvivalMotorTest, NothingHappensOnceThePlayerIsDeadOrGone) {
    StartScene([](SurvivalMotor& m) { m.timeBetweenNextLevel = 2.0f; });
    player->isDead = true;
    // Ten seconds cover both the first spawn at 1 s and the level-up at 2 s, so either timer would
    // have shown itself.
    world.Run(10.0f, kFrame);
    EXPECT_TRUE(Enemies().empty());
    EXPECT_EQ(motor->Level(), 1);
    EXPECT_EQ(hud->text, "level: 1\nwave: 0");

    // Reviving the player first means that the second half tests the missing object and not the
    // dead flag.
    player->isDead = false;
    world.Destroy(&player->gameObject());
    world.Run(10.0f, kFrame);
    EXPECT_TRUE(Enemies().empty());
    EXPECT_FALSE(panel->isOpen());
}

TEST_F(SurvivalMotorTest, QuickFollowUpAfterALuckySpawn) {
    engine::LogCapture log;
    // At 100 the lucky roll comes up for certain. The follow-up is then due 1.5 s after the spawn
    // at 1 s, instead of 3.5 s after it.
    StartScene([](SurvivalMotor& m) { m.Chance = 100; });
    RunUntil(1.0f);
    EXPECT_TRUE(log.Contains("random Wavetimer reset"));
    EXPECT_EQ(Enemies().size(), 1u);
    RunUntil(2.5f - kFrame);
    EXPECT_EQ(Enemies().size(), 1u);
    RunUntil(2.5f);
    EXPECT_EQ(Enemies().size(), 2u);
}

}  // namespace
