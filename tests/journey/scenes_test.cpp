// The journey's two scenes as their builders lay them out, loaded headless, and the main
// menu's way into them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "characters/movement/player_movement.h"
#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/constants.h"
#include "modes/journey/in_game_fight.h"
#include "modes/journey/in_game_ui_creator.h"
#include "modes/journey/ingame_main.h"
#include "modes/journey/ingame_menu.h"
#include "services/player_data/character_data_handler.h"
#include "spells/base_spells.h"
#include "tests/support/scene_test.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

using JourneyScenes = testing_support::SceneTest;

// The scene is looked at as it stands after loading: four windows with only the main one active,
// and a walker on the map in place of a fighting player. Windows are looked up with inactive
// objects included, because a closed one is inactive here and an ordinary lookup could miss it.
TEST_F(JourneyScenes, TheJourneyHoldsItsWindowsWalkerAndRecord) {
    world.LoadSceneNow("journey");
    world.Frames(2);
    for (const char* name : {"Main", "Shop", Arcwyn::Constant::Constants::WINDOW, "LevelSelect"}) {
        GameObject* o = world.FindIncludingInactive(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_NE(o->GetComponent<Window>(), nullptr) << name;
        // Converting the name to std::string makes this compare the characters; comparing two
        // const char* values would compare addresses.
        EXPECT_EQ(o->activeSelf(), std::string(name) == "Main") << name;
    }
    GameObject* walker = world.FindWithTag("Player");
    ASSERT_NE(walker, nullptr);
    EXPECT_NE(walker->GetComponent<Arcwyn::Characters::PlayerMovement>(), nullptr);
    EXPECT_EQ(walker->GetComponent<Arcwyn::Characters::Player>(), nullptr);  // no fight here

    // The record was written on first start, and the character window shows it when opened.
    EXPECT_TRUE(std::filesystem::exists(CharacterDataHandler::FilePath()));
    // Character() opens the window directly, and the half second lets it open and fill in before
    // its text is read.
    world.FindObjectOfType<IngameMenu>()->Character();
    world.Run(0.5f);
    GameObject* level = world.FindIncludingInactive("Record Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetComponent<Text>()->text, "Highest level: 1");

    // Twelve shipped maps: two pages, the first one shown.
    InGameUICreator* creator = world.FindObjectOfType<InGameUICreator>();
    // Both counts depend on the shipped catalogue, which this test does not replace, so adding or
    // removing maps there means changing them here.
    EXPECT_EQ(creator->btns.size(), 2u);
    EXPECT_EQ(creator->levels.size(), 12u);
}

TEST_F(JourneyScenes, TheFightSwitchesGestureInputOnInItsFirstFrame) {
    world.LoadSceneNow("ingamefight");
    // Both components are fetched before any frame runs, so the checks below see the state the
    // scene starts in: the fight has not found its driver yet.
    IngameMain* driver = world.FindObjectOfType<IngameMain>();
    InGameFight* fight = world.FindObjectOfType<InGameFight>();
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(fight, nullptr);
    EXPECT_EQ(&driver->gameObject(), &fight->gameObject());
    EXPECT_FALSE(fight->main);

    // This first frame has to link the fight to the driver and leave the driver enabled. The
    // second frame is needed for the driver to log that it is no longer held.
    world.Frames(1);
    EXPECT_EQ(fight->main.get(), driver);
    EXPECT_FALSE(driver->disabled);
    world.Frames(1);
    // The driver reported itself held off in the first frame only.
    const auto& lines = log.lines();
    const auto held = std::find(lines.begin(), lines.end(), "True");
    const auto free = std::find(lines.begin(), lines.end(), "False");
    EXPECT_NE(held, lines.end());
    EXPECT_NE(free, lines.end());
    // The iterators point into the same list of lines, so a smaller one means the line was logged
    // earlier: "True" for held off, then "False".
    EXPECT_LT(held, free);
    EXPECT_EQ(log.Count("True"), 1u);

    world.Frames(10);
    ASSERT_TRUE(Arcwyn::Characters::Player::Instance);
    EXPECT_EQ(Arcwyn::Characters::Player::Instance->gameObject().name, "Player(Clone)");
    for (const char* name : {"CastButton", "username", Arcwyn::Constant::Constants::SCORE})
        EXPECT_NE(world.FindIncludingInactive(name), nullptr) << name;
}

TEST_F(JourneyScenes, ADrawingCastWithTheFightsControlCastsItsSpell) {
    world.LoadSceneNow("ingamefight");
    world.Frames(3);
    ASSERT_TRUE(Arcwyn::Characters::Player::Instance);
    std::vector<std::string> casts;
    // The lambda holds casts by reference, so it may run only while this test body does. A null
    // spell is noted as "?", which fails the comparison below without being dereferenced.
    Arcwyn::Characters::Player::Instance->OnCast.Subscribe(
        [&casts](Arcwyn::Spells::BaseSpells* s) { casts.push_back(s ? s->SpellName() : "?"); });
    IngameMain* driver = world.FindObjectOfType<IngameMain>();
    DrawV();
    EXPECT_FALSE(driver->points.empty());
    TapCast();
    // Comparing the whole list also catches a second cast from the same drawing. The emptied
    // points then show that the next drawing starts afresh.
    EXPECT_EQ(casts, std::vector<std::string>{"Fireball"});
    EXPECT_TRUE(driver->points.empty());
}

TEST_F(JourneyScenes, TheFightShowsItsGameOverPanelWhenThePlayerDies) {
    world.LoadSceneNow("ingamefight");
    world.Frames(10);
    ASSERT_TRUE(Arcwyn::Characters::Player::Instance);
    Arcwyn::Characters::Player::Instance->Die();
    world.Run(0.5f);
    GameObject* panel = world.FindIncludingInactive("GameOver");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetComponent<Window>()->isOpen());

    // "Retry level" fights this battle again.
    const uint64_t generation = world.sceneGeneration();
    world.FindIncludingInactive("RetryLevel")->GetComponent<Button>()->onClick.Invoke();
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "ingamefight");
    // The scene name alone would prove nothing, since this scene was already loaded. The
    // generation rising by exactly one shows that the level was loaded again, and only once.
    EXPECT_EQ(world.sceneGeneration(), generation + 1);
}

// The game-over panel's Restart starts a survival run from the journey's fight too: it is the
// one restart the game has, and the journey fight is reached only by walking the map.
TEST_F(JourneyScenes, TheFightsRestartStartsASurvivalRun) {
    world.LoadSceneNow("ingamefight");
    world.Frames(10);
    Arcwyn::Characters::Player::Instance->Die();
    // The panel has to be up before the tap, because Restart belongs to it and is pressed here as
    // a player would press it.
    WaitForPanel();
    Tap("Restart");
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "survival");
}

TEST_F(JourneyScenes, TheMenuLeadsToTheJourney) {
    world.LoadSceneNow("Menu");
    world.Frames(2);
    GameObject* button = world.FindIncludingInactive("Journey");
    ASSERT_NE(button, nullptr);
    // The button sits on the second menu page, which this test never opens; the lookup includes
    // inactive objects and onClick is invoked directly.
    EXPECT_EQ(button->transform().parent()->gameObject().name, "Menu2");
    button->GetComponent<Button>()->onClick.Invoke();
    world.Frames(1);
    EXPECT_EQ(world.sceneName(), "journey");
}

}  // namespace
