// Maps that rise: a map's own fight (the survival level it starts at, the enemy kinds that
// come, a boss at its end) read from the catalogue and fought in the real scene; a map that
// names none of it fights as before.
#include <set>
#include <string>

#include "modes/journey/map_database.h"
#include "tests/journey/journey_fight_support.h"

using Arcwyn::Characters::Enemy::Enemy;
using Arcwyn::Maps::Map;
using Arcwyn::Maps::Database::MapDatabase;
using journey_testing::Defeat;
using journey_testing::JourneyFight;
using journey_testing::Survive;

namespace {

Map Rising(Map map, int enemyLevel, std::vector<std::string> kinds, std::optional<bool> boss) {
    map.enemyLevel = enemyLevel;
    map.enemyKinds = std::move(kinds);
    map.boss = boss;
    return map;
}

std::vector<Enemy*> Alive(testing_support::TestWorld& world) {
    std::vector<Enemy*> alive;
    for (Enemy* e : world.FindObjectsOfType<Enemy>())
        if (!e->IsDead()) alive.push_back(e);
    return alive;
}

TEST(MapCatalogue, ReadsAMapsFightAndLeavesItOutWhenUnsaid) {
    std::string error;
    const auto db = MapDatabase::FromJson(R"({"maps": [
        {"name": "Plain", "mapType": "Survival", "survivalTime": 60},
        {"name": "Risen", "mapType": "ZombiAmount", "zombiAmount": 9, "enemyLevel": 7,
         "enemies": ["Goblin", "Golem"], "boss": true},
        {"name": "Quiet", "enemyLevel": 3, "boss": false}]})",
                                          &error);
    ASSERT_NE(db, nullptr) << error;
    const Map& plain = *db->maps[0];
    EXPECT_FALSE(plain.enemyLevel);
    EXPECT_TRUE(plain.enemyKinds.empty());
    EXPECT_FALSE(plain.boss);
    const Map& risen = *db->maps[1];
    EXPECT_EQ(risen.enemyLevel, 7);
    EXPECT_EQ(risen.enemyKinds, (std::vector<std::string>{"Goblin", "Golem"}));
    EXPECT_EQ(risen.boss, true);
    EXPECT_EQ(db->maps[2]->boss, false);
}

TEST(MapCatalogue, RefusesAFightOutOfRangeNamingTheMap) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"maps": [{"name": "A", "enemyLevel": 0}]})", "map \"A\": enemyLevel 0 is not 1 to 99"},
        {R"({"maps": [{"name": "A", "enemyLevel": 100}]})", "map \"A\": enemyLevel 100 is not 1 to 99"},
        {R"({"maps": [{"name": "B", "enemies": []}]})", "map \"B\": enemies names 0 kinds, not 1 to 16"},
        {R"({"maps": [{"name": "B", "enemies": [""]}]})", "map \"B\": an enemy kind without a name"},
        {R"({"maps": [{"name": "C", "boss": "yes"}]})", "boolean"},
        {R"({"maps": [{"name": "C", "enemyLevel": "high"}]})", "number"},
    };
    for (const auto& [text, says] : cases) {
        std::string error;
        EXPECT_EQ(MapDatabase::FromJson(text, &error), nullptr) << text;
        EXPECT_NE(error.find(says), std::string::npos) << error;
    }
}

// Level 7 of survival: health 15 + 4 × 7, the speeds of levels 5 to 9, waves every 2.9 s (3.5
// shrinking by 0.2 at each level-up while above 3), and the next level-up after 30 + 2.5 × 5 s.
TEST_F(JourneyFight, AMapFightsAtItsLevelWithItsKindsAndEndsWithItsBoss) {
    UseMaps({Survive(60), Rising(Defeat(2), 7, {"Skeleton"}, true)});
    Fight(2);
    SurvivalMotor* motor = SurvivalMotor::Instance.get();
    EXPECT_EQ(motor->Level(), 7);
    EXPECT_NEAR(motor->timeBetweenNextWave, 2.9f, 1e-4f);
    EXPECT_NEAR(motor->levelTimer(), 42.5f, 0.05f);
    EXPECT_EQ(TextOf("Goal Caption"), "Level 2: defeat 2");
    EXPECT_EQ(TextOf("Goal Boss"), "then the boss");

    // Only skeletons come, each at the map's level.
    for (int i = 0; i < 6; ++i) motor->SpawnEnemy();
    world.Frames(2);
    ASSERT_EQ(Alive(world).size(), 6u);
    for (const Enemy* e : Alive(world)) {
        EXPECT_EQ(e->KindName(), "Skeleton");
        EXPECT_EQ(e->Level(), 7);
        EXPECT_EQ(e->Hp(), 43.0f);
        EXPECT_FLOAT_EQ(e->WalkSpeed(), 0.65f);
        EXPECT_FALSE(e->Boss);
    }
    for (Enemy* e : Alive(world)) e->Dismiss();
    world.Frames(1);

    DefeatOne();
    EXPECT_FALSE(goal->bossCame());
    DefeatOne();
    // The goal reached calls the boss instead of the victory; the waves hold meanwhile.
    EXPECT_FALSE(goal->won());
    ASSERT_TRUE(goal->bossCame());
    ASSERT_NE(goal->boss(), nullptr);
    EXPECT_TRUE(goal->boss()->Boss);
    EXPECT_EQ(goal->boss()->Hp(), 90.0f);  // 20 + 10 × 7
    EXPECT_EQ(TextOf("Goal"), "Boss!");
    EXPECT_EQ(TextOf("Goal Boss"), "Demon Lord");
    EXPECT_TRUE(log.Contains("journey fight: level 2's goal is reached; the boss comes"));
    const int wave = motor->wave();
    world.Run(10.0f);
    EXPECT_EQ(motor->wave(), wave);
    EXPECT_FALSE(goal->won());
    EXPECT_EQ(motor->Level(), 7);  // no level-up either

    goal->boss()->TakeDamage(1000);
    world.Frames(2);
    EXPECT_TRUE(goal->won());
    world.Run(0.5f);
    EXPECT_TRUE(IsOpen("Victory"));
    EXPECT_GE(goal->result().gold, 7 + 5);  // the boss's points at least
}

TEST_F(JourneyFight, ASurvivalMapsBossComesWhenItsTimeIsUp) {
    UseMaps({Rising(Survive(3), 2, {"Golem", "Goblin"}, true)});
    Fight(1);
    world.Run(2.9f);
    EXPECT_FALSE(goal->bossCame());
    world.Run(0.2f);
    ASSERT_TRUE(goal->bossCame());
    std::set<std::string> kinds;
    for (const Enemy* e : Alive(world))
        if (!e->Boss) kinds.insert(e->KindName());
    EXPECT_TRUE(kinds.count("Skeleton") == 0) << "a kind the map does not name came";
    goal->boss()->Die();
    world.Frames(2);
    EXPECT_TRUE(goal->won());
}

// Survival's rule brings a boss with the first wave of level 5; a map that says it has no boss
// has none, and a map that says nothing keeps the rule.
TEST_F(JourneyFight, OnlyAMapThatSpeaksOfBossesLeavesSurvivalsBossesOut) {
    UseMaps({Rising(Survive(30), 5, {}, false), Survive(30)});
    Fight(1);
    world.Run(1.1f);  // the first wave
    ASSERT_EQ(Alive(world).size(), 1u);
    EXPECT_FALSE(Alive(world)[0]->Boss);
    EXPECT_EQ(Alive(world)[0]->Hp(), 35.0f);  // 15 + 4 × 5
    EXPECT_FALSE(SurvivalMotor::Instance->bossEveryFifthLevel);

    Fight(2);
    EXPECT_EQ(SurvivalMotor::Instance->Level(), 1);
    EXPECT_TRUE(SurvivalMotor::Instance->bossEveryFifthLevel);
    EXPECT_EQ(TextOf("Goal Boss"), "<no text Goal Boss>");  // no boss line on the plate
    SurvivalMotor::Instance->SetLevel(5);
    world.Run(1.1f);
    ASSERT_EQ(Alive(world).size(), 1u);
    EXPECT_TRUE(Alive(world)[0]->Boss);
}

TEST_F(JourneyFight, AMapWithoutItsOwnFightSendsEveryKindAtLevelOne) {
    UseMaps({Survive(60)});
    Fight(1);
    SurvivalMotor* motor = SurvivalMotor::Instance.get();
    EXPECT_EQ(motor->Level(), 1);
    EXPECT_NEAR(motor->timeBetweenNextWave, 3.5f, 1e-5f);
    EXPECT_NEAR(motor->levelTimer(), 30.0f, 0.05f);
    std::set<std::string> kinds;
    for (int i = 0; i < 40; ++i) motor->SpawnEnemy();
    world.Frames(2);
    for (const Enemy* e : Alive(world)) {
        kinds.insert(e->KindName());
        EXPECT_EQ(e->Hp(), 19.0f);
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"Goblin", "Golem", "Skeleton"}));
}

TEST_F(JourneyFight, AKindOfNoTemplateIsLoggedAndTheOthersCome) {
    UseMaps({Rising(Survive(60), 1, {"Dragon", "Goblin"}, std::nullopt),
             Rising(Survive(60), 1, {"Dragon"}, std::nullopt)});
    Fight(1);
    EXPECT_TRUE(log.Contains("SurvivalMotor: there is no enemy kind \"Dragon\""));
    for (int i = 0; i < 10; ++i) SurvivalMotor::Instance->SpawnEnemy();
    world.Frames(2);
    for (const Enemy* e : Alive(world)) EXPECT_EQ(e->KindName(), "Goblin");

    Fight(2);
    EXPECT_TRUE(log.Contains("SurvivalMotor: none of the enemy kinds named is here; every kind comes"));
    EXPECT_EQ(SurvivalMotor::Instance->enemies.size(), 3u);
}

}  // namespace
