// The journey fight in its real scene: each map's goal and when it is reached, what a win keeps
// in the player record and shows on the victory panel, what a fall or leaving keeps (nothing),
// and the end panels' ways on.
#include <filesystem>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "modes/journey/ingame_main.h"
#include "tests/journey/journey_fight_support.h"

using namespace engine;
using journey_testing::Defeat;
using journey_testing::JourneyFight;
using journey_testing::Survive;

namespace {

constexpr Color kLit = Color::Rgb(255, 214, 110);

int LitStars(const World& world) {
    int lit = 0;
    for (int i = 1; i <= 3; ++i)
        if (world.FindIncludingInactive("Victory Star " + std::to_string(i))->GetComponent<Text>()->color == kLit) ++lit;
    return lit;
}

void Press(testing_support::TestWorld& world, const std::string& button) {
    world.FindIncludingInactive(button)->GetComponent<Button>()->onClick.Invoke();
    world.Frames(3);  // a scene it loads is set up
}

TEST(LevelGoalText, ShowsTheTimeLeftOrTheEnemiesDefeated) {
    struct Case {
        Arcwyn::Maps::Map map;
        float seconds;
        int defeated;
        const char* shown;
    };
    const Case cases[] = {{Survive(60), 0, 0, "1:00 left"},     {Survive(60), 18.0f, 9, "0:42 left"},
                          {Survive(60), 59.99f, 0, "0:01 left"}, {Survive(60), 61, 0, "0:00 left"},
                          {Survive(130), 0.5f, 0, "2:10 left"},  {Defeat(7), 30, 3, "3 / 7"},
                          {Defeat(7), 0, 0, "0 / 7"}};
    for (const Case& c : cases) EXPECT_EQ(LevelGoal::ProgressText(c.map, c.seconds, c.defeated), c.shown) << c.shown;
}

TEST_F(JourneyFight, ASurvivalLevelIsWonAtItsTimeAndNotBefore) {
    UseMaps({Survive(5), Defeat(3)});
    Fight(1);
    EXPECT_EQ(goal->level(), 1);
    EXPECT_EQ(TextOf("Goal Caption"), "Level 1: survive");
    EXPECT_EQ(TextOf("Goal"), "0:05 left");

    world.Run(3.0f);
    EXPECT_EQ(TextOf("Goal"), "0:02 left");
    // The clock holds while the talent panel holds the fight, and while the fight is paused.
    SurvivalMotor::Instance->SetAIPause(true);
    world.Run(3.0f);
    SurvivalMotor::Instance->SetAIPause(false);
    world.FindObjectOfType<IngameMain>()->Pause();
    world.Run(3.0f);
    world.FindObjectOfType<IngameMain>()->Pause();
    EXPECT_FALSE(goal->won());
    EXPECT_EQ(TextOf("Goal"), "0:02 left");

    world.Run(1.8f);
    EXPECT_FALSE(goal->won());
    EXPECT_FALSE(IsOpen("Victory"));
    FightUntilWon(0.5f);
    EXPECT_NEAR(goal->secondsFought(), 5.0f, 0.02f);
    EXPECT_TRUE(IsOpen("Victory"));
    EXPECT_TRUE(log.Contains("journey fight: level 1 won with 3 stars (3 new) and 30 gold; the record is saved"));

    // The waves stop and the enemies left fall; the player no longer casts.
    EXPECT_TRUE(SurvivalMotor::Instance->stopped());
    const int wave = SurvivalMotor::Instance->wave();
    world.Run(8.0f);
    EXPECT_EQ(SurvivalMotor::Instance->wave(), wave);
    EXPECT_TRUE(world.FindObjectsOfType<Arcwyn::Characters::Enemy::Enemy>().empty());
    EXPECT_FALSE(player->IsDead());
    EXPECT_TRUE(world.FindObjectOfType<IngameMain>()->disabled);
}

TEST_F(JourneyFight, AnEnemiesLevelIsWonAtItsCountAndNotBefore) {
    UseMaps({Survive(60), Defeat(3)});
    Fight(2);
    EXPECT_EQ(TextOf("Goal Caption"), "Level 2: defeat 3");
    EXPECT_EQ(TextOf("Goal"), "0 / 3");
    DefeatOne();
    DefeatOne();
    EXPECT_EQ(TextOf("Goal"), "2 / 3");
    // Time alone wins nothing here, and an enemy dismissed is not a defeat.
    world.Run(4.0f);
    for (auto* enemy : world.FindObjectsOfType<Arcwyn::Characters::Enemy::Enemy>()) enemy->Dismiss();
    world.Frames(1);
    EXPECT_FALSE(goal->won());
    EXPECT_EQ(goal->defeated(), 2);

    DefeatOne();
    EXPECT_TRUE(goal->won());
    EXPECT_EQ(TextOf("Goal"), "3 / 3");
    world.Run(0.5f);
    EXPECT_TRUE(IsOpen("Victory"));
    ASSERT_TRUE(Record().levels);
    EXPECT_EQ(*Record().levels, (std::vector<LevelInfo>{{2, goal->result().stars}}));
}

TEST_F(JourneyFight, AWinKeepsTheBestStarsOncePerLevelAndPaysScoreAndNewStars) {
    UseMaps({Survive(1), Survive(1), Survive(1)});
    struct Win {
        float damage;  // taken in the fight, of 100 health
        int score;
        int stars;     // shown
        int kept;      // the level's stars in the record afterwards
        int money;     // the record's gold afterwards
        const char* goldLine;
    };
    const Win wins[] = {
        {20, 12, 2, 2, 12 + 2 * 10, "Gold: +32 (2 new stars)"},  // first win, hit but above half health
        {0, 5, 3, 3, 32 + 5 + 10, "Gold: +15 (1 new star)"},    // never hit: the third star is new
        {70, 4, 1, 3, 47 + 4, "Gold: +4"},                      // fewer stars keep the best and pay the score
    };
    for (const Win& w : wins) {
        Fight(1);
        if (w.damage > 0) player->TakeDamage(w.damage);
        player->GiveScore(w.score);
        FightUntilWon(2.0f);
        EXPECT_EQ(LitStars(world), w.stars) << w.goldLine;
        EXPECT_EQ(TextOf("Victory Score"), "Score: " + std::to_string(w.score));
        EXPECT_EQ(TextOf("Victory Gold"), w.goldLine);
        const PlayerData record = Record();
        ASSERT_TRUE(record.levels);
        EXPECT_EQ(*record.levels, (std::vector<LevelInfo>{{1, w.kept}})) << w.goldLine;
        EXPECT_EQ(record.money, w.money) << w.goldLine;
        EXPECT_EQ(record.currentLevel, 2) << w.goldLine;
    }
}

TEST_F(JourneyFight, AFallOrLeavingTheFightRecordsNothing) {
    UseMaps({Survive(2), Survive(2)});
    PlayerData before;
    before.currentLevel = 2;
    before.money = 40;
    before.levels = std::vector<LevelInfo>{{1, 2}};
    WriteRecord(before);
    const std::string bytes = FileBytes();

    Fight(2);
    player->Die();
    world.Run(3.0f);  // past the level's time
    EXPECT_FALSE(goal->won());
    EXPECT_TRUE(IsOpen("GameOver"));
    EXPECT_FALSE(IsOpen("Victory"));
    EXPECT_EQ(FileBytes(), bytes);

    // Retry level fights the same level.
    Press(world, "RetryLevel");
    Found();
    EXPECT_EQ(goal->level(), 2);
    world.Run(1.0f);
    world.LoadSceneNow("Menu");  // leaving half-way
    world.Frames(2);
    EXPECT_EQ(FileBytes(), bytes);
}

TEST_F(JourneyFight, TheVictoryPanelLeadsToTheNextLevelOrBackToTheJourney) {
    UseMaps({Survive(1), Survive(1)});
    Fight(1);
    FightUntilWon(2.0f);
    EXPECT_TRUE(world.FindIncludingInactive("NextLevel")->activeSelf());
    Press(world, "NextLevel");
    Found();
    EXPECT_EQ(goal->level(), 2);

    // After the last level only the way back is offered.
    FightUntilWon(2.0f);
    EXPECT_FALSE(world.FindIncludingInactive("NextLevel")->activeSelf());
    Press(world, "Journey");
    EXPECT_EQ(world.sceneName(), "journey");
}

TEST_F(JourneyFight, AFightStartedWithoutAChoicePlaysLevelOne) {
    UseMaps({Survive(1), Defeat(4)});
    Arcwyn::Maps::ChooseLevel(2);
    world.LoadSceneNow("ingamefight");
    world.Frames(2);
    Found();
    EXPECT_EQ(goal->level(), 2);
    world.LoadSceneNow("ingamefight");  // the choice was used up
    world.Frames(2);
    Found();
    EXPECT_EQ(goal->level(), 1);
}

TEST_F(JourneyFight, AWinOverADamagedFileStartsANewRecordAndKeepsTheDamagedOneAside) {
    UseMaps({Survive(1), Survive(1)});
    ASSERT_TRUE(WriteFileAtomically(CharacterDataHandler::FilePath(), "not a record"));
    Fight(1);
    FightUntilWon(2.0f);
    EXPECT_EQ(Record().levels, (std::vector<LevelInfo>{{1, 3}}));
    std::string aside;
    ASSERT_TRUE(ReadFile(CharacterDataHandler::FilePath() + ".damaged", aside));
    EXPECT_EQ(aside, "not a record");
}

}  // namespace
