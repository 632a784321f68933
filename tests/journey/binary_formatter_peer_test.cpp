// The player file against a real BinaryFormatter (Mono's, through the small C# program in
// peer/): the file the game writes after a won fight reads there with the same values, and a
// record the formatter wrote with three finished levels opens level 4 in the game.
#include <filesystem>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/window.h"
#include "modes/journey/in_game_ui_creator.h"
#include "modes/journey/ingame_menu.h"
#include "tests/journey/formatter_peer.h"
#include "tests/journey/journey_fight_support.h"

using journey_testing::JourneyFight;
using journey_testing::Peer;
using journey_testing::Survive;

namespace {


using FormatterPeer = JourneyFight;

TEST_F(FormatterPeer, ReadsTheFileTheGameWritesAfterAWonFightWithTheSameValues) {
    UseMaps({Survive(1), Survive(1), Survive(1)});
    Fight(1);
    player->TakeDamage(10);
    player->GiveScore(7);
    FightUntilWon(2.0f);
    Fight(2);
    FightUntilWon(2.0f);
    const PlayerData record = Record();
    ASSERT_EQ(record.levels, (std::vector<LevelInfo>{{1, 2}, {2, 3}}));
    EXPECT_EQ(Peer("read " + CharacterDataHandler::FilePath()),
              "currentLevel=3 money=" + std::to_string(record.money) + " levels=1:2,2:3");
    EXPECT_EQ(record.money, 7 + 2 * 10 + 3 * 10);
}

TEST_F(FormatterPeer, ARecordItWroteWithThreeFinishedLevelsOpensLevelFour) {
    ASSERT_EQ(Peer("write " + CharacterDataHandler::FilePath() + " 4 120 1:3 2:2 3:1"), "");
    world.LoadSceneNow("journey");
    world.Frames(2);
    const InGameUICreator* creator = world.FindObjectOfType<InGameUICreator>();
    ASSERT_EQ(creator->levels.size(), 12u);  // the shipped journey
    for (size_t i = 0; i < creator->levels.size(); ++i)
        EXPECT_EQ(creator->levels[i]->GetComponent<engine::Button>()->interactable, i < 4) << "level " << i + 1;

    world.FindObjectOfType<IngameMenu>()->Character();
    world.Run(0.5f);
    EXPECT_EQ(TextOf("Record Finished"), "Levels finished: 3 of 12");
    EXPECT_EQ(TextOf("Record Level"), "Highest level: 4");
    EXPECT_EQ(TextOf("Record Stars"), "Stars: 6 of 36");
    EXPECT_EQ(TextOf("Record Gold"), "Gold: 120");

    // Level 4 is fought (the shipped one: defeat 14, then its boss), and its win reads back in
    // the formatter after the three it wrote.
    creator->levels[3]->GetComponent<engine::Button>()->onClick.Invoke();
    for (int frames = 0; world.sceneName() == "journey" && frames < 400; ++frames) world.Frames(1);
    world.Frames(2);
    Found();
    ASSERT_EQ(goal->level(), 4);
    EXPECT_EQ(TextOf("Goal Caption"), "Level 4: defeat 14");
    for (int i = 0; i < 14; ++i) DefeatOne();
    ASSERT_NE(goal->boss(), nullptr);
    goal->boss()->Die();
    FightUntilWon(1.0f);
    EXPECT_EQ(Peer("read " + CharacterDataHandler::FilePath()),
              "currentLevel=5 money=" + std::to_string(120 + player->score + 3 * 10) + " levels=1:3,2:2,3:1,4:3");
}

TEST_F(JourneyFight, WonLevelsSurviveARestart) {
    UseMaps({Survive(1), Survive(1), Survive(1), Survive(1)});
    Fight(1);
    FightUntilWon(2.0f);
    Fight(2);
    player->TakeDamage(80);
    FightUntilWon(2.0f);

    // A new run on the same data folder.
    journey_testing::NewRun run(world.dataDir, "journey");
    const InGameUICreator* creator = run.world.FindObjectOfType<InGameUICreator>();
    ASSERT_EQ(creator->levels.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(creator->levels[i]->GetComponent<engine::Button>()->interactable, i < 3) << "level " << i + 1;
    EXPECT_EQ(Record().levels, (std::vector<LevelInfo>{{1, 3}, {2, 1}}));
    EXPECT_EQ(Record().money, 40);
}

}  // namespace
