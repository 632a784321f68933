// The daily challenge through the real menu and fight: Daily starts the survival fight seeded
// from the UTC date, the same for two runs of one day and another the next day, each run with a
// match id of its own; the menu shows the best of today and yesterday's winner from the
// server's board of that day.
#include <set>
#include <string>
#include <vector>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/core/random.h"
#include "engine/core/wall_clock.h"
#include "engine/platform/prefs.h"
#include "modes/daily_challenge.h"
#include "modes/survival_motor.h"
#include "tests/support/scene_test.h"
#include "tests/support/stub_server.h"

using Arcwyn::Characters::Player;
using Arcwyn::Characters::Enemy::Enemy;

namespace {

class DailyChallenge : public testing_support::SceneTest {
protected:
    void TearDown() override {
        engine::WallClock::QueueReplayDates({});
        SceneTest::TearDown();
    }

    // The menu as the player opens it on `day` (the menu reads the date to show today's best).
    void OpenMenu(const std::string& day) {
        engine::WallClock::QueueReplayDates({day});
        world.LoadSceneNow("Menu");
        world.Frames(2);
    }
    // Daily tapped on the menu of `day`: the fight loads.
    void PlayDaily(const std::string& day) {
        OpenMenu(day);
        engine::WallClock::QueueReplayDates({day});
        Tap("Daily");
        world.Frames(3);
        ASSERT_EQ(world.sceneName(), "survival");
    }

    struct Fight {
        uint64_t seed = 0;
        std::string matchId;
        std::vector<std::string> enemies;  // kind and weakness of each, in the order they came
    };
    // The first enemies of a fight left alone for a while.
    Fight Watch() {
        Fight f;
        f.seed = engine::Random::runSeed();
        world.Run(14.0f);
        f.matchId = SurvivalMotor::matchID;
        for (const Enemy* e : world.FindObjectsOfType<Enemy>())
            f.enemies.push_back(e->KindName() + "/" + std::to_string(static_cast<int>(e->GetWeakness())));
        return f;
    }
};

TEST_F(DailyChallenge, TwoRunsOfADayMeetTheSameFightAndTheNextDayAnother) {
    engine::Random::Seed(11);  // the player's own run before: whatever it was, the day decides the fight
    PlayDaily("2027-01-02");
    EXPECT_EQ(TextOf("Daily Caption"), "Daily challenge\n2027-01-02");
    const Fight first = Watch();
    engine::Random::Seed(987654321);
    PlayDaily("2027-01-02");
    const Fight second = Watch();
    PlayDaily("2027-01-03");
    const Fight next = Watch();

    EXPECT_EQ(first.seed, Arcwyn::Daily::SeedOf("2027-01-02"));
    EXPECT_EQ(second.seed, first.seed);
    EXPECT_NE(next.seed, first.seed);
    ASSERT_GE(first.enemies.size(), 3u);
    EXPECT_EQ(second.enemies, first.enemies);
    EXPECT_NE(next.enemies, first.enemies);
    // Every run is its own entry on the board.
    EXPECT_NE(second.matchId, first.matchId);
    EXPECT_EQ(first.matchId.size(), 3u + 32u);
}

TEST_F(DailyChallenge, AnOrdinaryRunIsNoDailyOne) {
    engine::Random::Seed(5);
    OpenMenu("2027-01-02");
    Tap("Play");
    world.Frames(3);
    ASSERT_EQ(world.sceneName(), "survival");
    EXPECT_EQ(world.Find("Daily Plate"), nullptr);
    EXPECT_NE(engine::Random::runSeed(), Arcwyn::Daily::SeedOf("2027-01-02"));
}

TEST_F(DailyChallenge, TheMenuShowsTheBestOfTodayAndRestartPlaysTheDayAgain) {
    OpenMenu("2027-01-02");
    EXPECT_EQ(TextOf("Daily Best"), "Not played today");

    PlayDaily("2027-01-02");
    world.Frames(2);
    Player::Instance->GiveScore(40);
    Player::Instance->Die();
    world.Run(1.0f);
    EXPECT_TRUE(log.Contains("daily challenge of 2027-01-02: 40 is the best today"));

    // Play again, as the game-over panel offers it: the same day's challenge, a lower score.
    engine::WallClock::QueueReplayDates({"2027-01-02"});
    Tap("Restart");
    world.Frames(3);
    ASSERT_EQ(world.sceneName(), "survival");
    EXPECT_EQ(engine::Random::runSeed(), Arcwyn::Daily::SeedOf("2027-01-02"));
    ASSERT_NE(world.Find("Daily Plate"), nullptr);
    Player::Instance->GiveScore(25);
    Player::Instance->Die();
    world.Run(1.0f);
    EXPECT_TRUE(log.Contains("daily challenge of 2027-01-02: 25 (the best today stays 40)"));

    OpenMenu("2027-01-02");
    EXPECT_EQ(TextOf("Daily Best"), "Best today: 40");
    // The best is kept across a restart (the preferences), and belongs to its day.
    engine::Prefs::Reload();
    OpenMenu("2027-01-02");
    EXPECT_EQ(TextOf("Daily Best"), "Best today: 40");
    OpenMenu("2027-01-03");
    EXPECT_EQ(TextOf("Daily Best"), "Not played today");
}

TEST_F(DailyChallenge, TheMenuShowsYesterdaysWinnerFromThatDaysBoard) {
    struct Case {
        std::string body;
        int status;
        const char* shown;
    };
    const Case cases[] = {
        {R"({"current_season": 1, "matches": [{"match_id": "mid1", "username": "Mira", "score": "118", "run": "verified"},
                                              {"match_id": "mid2", "username": "Tom", "score": "90", "run": "verified"}]})",
         200, "Yesterday's winner:\nMira, 118"},
        {R"({"current_season": 1, "matches": []})", 200, "Yesterday: no winner"},
        {"<html>not a board</html>", 200, ""},
        {"{}", 503, ""},
    };
    for (const Case& c : cases) {
        client_testing::StubServer server([&](const httplib::Request&, httplib::Response& res) {
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        client_testing::ScopedEnv url{"ARCWYN_LEADERBOARD_URL", server.base()};
        OpenMenu("2027-03-01");
        EXPECT_TRUE(FramesUntil([&] { return !server.last().path.empty(); })) << c.shown;
        // The answer lands a few frames later (the network has a thread of its own).
        if (*c.shown) EXPECT_TRUE(FramesUntil([&] { return TextOf("Daily Winner") == c.shown; })) << c.body;
        else FramesUntil([] { return false; }, 200);
        EXPECT_EQ(TextOf("Daily Winner"), c.shown) << c.body;
        EXPECT_EQ(server.last().path, "/wp-json/leaderboard/v1/get");
        EXPECT_EQ(server.last().get_param_value("daily"), "2027-02-28") << "the day before the first of March";
    }
    // A name too long for its line is shortened, whole letters at a time (here two bytes each).
    {
        std::string name;
        for (int i = 0; i < 24; ++i) name += "\u00d6";  // Ö
        client_testing::StubServer server([&](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"matches": [{"match_id": "mid1", "username": ")" + name + R"(", "score": "77"}]})", "application/json");
        });
        client_testing::ScopedEnv url{"ARCWYN_LEADERBOARD_URL", server.base()};
        OpenMenu("2027-03-01");
        EXPECT_TRUE(FramesUntil([&] { return TextOf("Daily Winner").size() > 20; }));
        const std::string shown = TextOf("Daily Winner");
        const std::string line = shown.substr(shown.find('\n') + 1);
        EXPECT_EQ(line.substr(line.size() - std::string("\u2026, 77").size()), "\u2026, 77") << shown;
        EXPECT_LT(line.size(), name.size());
        EXPECT_EQ(line.find("\u00d6\u00d6"), 0u) << "cut between the letters' bytes: " << shown;
        EXPECT_EQ((line.size() - std::string("\u2026, 77").size()) % 2, 0u) << shown;
    }
    // With no server the line stays empty and the menu says nothing of it.
    client_testing::ScopedEnv url{"ARCWYN_LEADERBOARD_URL", "http://127.0.0.1:" + std::to_string(client_testing::ClosedPort()) + "/"};
    log.Clear();
    OpenMenu("2027-03-01");
    world.Run(0.5f);
    EXPECT_EQ(TextOf("Daily Winner"), "");
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

}  // namespace
