// The journey's level select in the real "journey" scene, with map catalogues of several
// sizes: page buttons, which level buttons show, paging and its log lines, the window
// switches, and a level chosen twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/movement/player_movement.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/journey/in_game_ui_creator.h"
#include "modes/journey/ingame_menu.h"
#include "modes/journey/level_goal.h"
#include "modes/journey/map_database.h"
#include "services/player_data/character_data_handler.h"
#include "services/player_data/player_data.h"
#include "services/player_data/player_data_file.h"
#include "tests/support/test_support.h"

using namespace engine;
using Arcwyn::Maps::Database::MapDatabase;

namespace {

// Shared set-up for the level select tests. The creator pointer is null until Open has loaded the
// scene, and the helpers below dereference it unchecked, so a test calls Open first. A second Open
// loads a new scene and looks the pointer up again; pointers a test took from the earlier scene
// must not be kept across it.
struct LevelSelect : ::testing::Test {
    testing_support::TestWorld world;
    // Built from the world, so it must stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    Presentation presentation{world};
    LogCapture log;
    InGameUICreator* creator = nullptr;

    void SetUp() override {
        Screen::SetSize(1280, 720);
        RegisterAllScenes(world);
    }
    void TearDown() override {
        Input::Reset();
        MapDatabase::Unload();  // the next user reads the shipped catalogue again
    }

    // Fills the catalogue with blank maps numbered from 1, then loads the scene. The order
    // matters, because the buttons are made from the catalogue during the load. A player record a
    // test wants must likewise be on disk before this call.
    void Open(int maps) {
        auto& list = MapDatabase::Instance()->maps;
        list.clear();
        for (int i = 0; i < maps; ++i) {
            list.push_back(std::make_unique<Arcwyn::Maps::Map>());
            list.back()->level = i + 1;
        }
        world.LoadSceneNow("journey");
        world.Frames(1);
        creator = world.FindObjectOfType<InGameUICreator>();
        ASSERT_NE(creator, nullptr);
    }

    // Indices of the level buttons that are shown.
    std::vector<int> Visible() const {
        std::vector<int> shown;
        for (size_t i = 0; i < creator->levels.size(); ++i)
            if (creator->levels[i]->activeSelf()) shown.push_back(static_cast<int>(i));
        return shown;
    }
    // Half-open like the page bounds: Range(8, 12) gives 8, 9, 10, 11.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> r;
        for (int i = from; i < to; ++i) r.push_back(i);
        return r;
    }
    // Pages count from 0. The click is invoked directly, without going through touch input, and
    // page must be below btns.size(), so this can't be used when the maps fit on one page.
    void PressPage(int page) {
        creator->btns[static_cast<size_t>(page)]->GetComponent<Button>()->onClick.Invoke();
        world.Frames(1);
    }
    SpritePtr SpriteOf(int page) const {
        return creator->btns[static_cast<size_t>(page)]->GetComponent<Image>()->sprite;
    }
    Window* WindowNamed(const std::string& name) const {
        return world.FindIncludingInactive(name)->GetComponent<Window>();
    }
};

TEST(PageButtons, NoneForOnePageThenOnePerStartedPage) {
    // Eight levels fit on a page. Up to 8 maps need no buttons; beyond that the count is maps / 8
    // rounded up, so 16 gives 2, 17 gives 3 and 100 gives 13. The pairs sit on both sides of the
    // page boundaries, where an off-by-one would show.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {5, 0}, {8, 0}, {9, 2}, {12, 2}, {16, 2},
                                         {17, 3}, {64, 8}, {65, 9}, {100, 13}};
    for (const auto& [maps, buttons] : cases) EXPECT_EQ(InGameUICreator::PageButtonCount(maps), buttons) << maps;
}

TEST_F(LevelSelect, FiveMapsNeedNoPagesAndShowEveryLevelWithTheFirstPlayable) {
    Open(5);
    EXPECT_TRUE(creator->btns.empty());
    ASSERT_EQ(creator->levels.size(), 5u);
    EXPECT_EQ(Visible(), Range(0, 5));
    EXPECT_EQ(creator->levels[0]->name, "Level(Clone)");
    // An open level carries exactly one click listener and a locked one carries none, which is
    // what keeps a locked button inert even when its click is invoked from code.
    EXPECT_EQ(creator->levels[0]->GetComponent<Button>()->onClick.listenerCount(), 1);
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_EQ(creator->levels[i]->name, "Locked(Clone)");
        EXPECT_EQ(creator->levels[i]->GetComponent<Button>()->onClick.listenerCount(), 0);
    }
    EXPECT_FALSE(creator->spriteChanged);
    // No record file was written, yet the creator still holds player data with a present but empty
    // list of levels.
    ASSERT_TRUE(creator->pData);
    EXPECT_TRUE(creator->pData->levels && creator->pData->levels->empty());
}

TEST_F(LevelSelect, TwelveMapsPageBetweenEightAndTheLastFour) {
    Open(12);
    ASSERT_EQ(creator->btns.size(), 2u);
    EXPECT_EQ(SpriteOf(0), creator->selectedSprite);
    EXPECT_EQ(SpriteOf(1), creator->notSelectedSprite);
    EXPECT_NE(creator->selectedSprite, creator->notSelectedSprite);
    EXPECT_EQ(creator->currentSelectedObject, creator->btns[0]->GetInstanceID());
    EXPECT_EQ(Visible(), Range(0, 8));

    log.Clear();
    PressPage(1);
    EXPECT_EQ(Visible(), Range(8, 12));
    // The texts are matched letter for letter, odd spelling included. The dif values fit the
    // page's full end less the number of maps: 16 - 12 = 4 here, so the range is cut to end at 12,
    // and 8 - 12 = -4 on the way back, where the page is full.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"asdsa btn NOT selceted", "dif: 4", "from8to:12"}));
    EXPECT_EQ(SpriteOf(0), creator->notSelectedSprite);
    EXPECT_EQ(SpriteOf(1), creator->selectedSprite);
    EXPECT_EQ(creator->currentSelectedObject, creator->btns[1]->GetInstanceID());
    // Switching pages must not add a second listener to a page button, or one press would run the
    // handler twice.
    for (int page : {0, 1}) EXPECT_EQ(creator->btns[static_cast<size_t>(page)]->GetComponent<Button>()->onClick.listenerCount(), 1);

    // Pressing the current page's button only logs.
    log.Clear();
    PressPage(1);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"asdsa btn selceted"});
    EXPECT_EQ(Visible(), Range(8, 12));
    EXPECT_EQ(SpriteOf(1), creator->selectedSprite);

    // And back to the first page.
    log.Clear();
    PressPage(0);
    EXPECT_EQ(Visible(), Range(0, 8));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"asdsa btn NOT selceted", "dif: -4", "from0to:8"}));
    EXPECT_EQ(SpriteOf(0), creator->selectedSprite);
}

TEST_F(LevelSelect, SixteenMapsFillTheSecondPageExactly) {
    Open(16);
    ASSERT_EQ(creator->btns.size(), 2u);
    log.Clear();
    PressPage(1);
    EXPECT_EQ(Visible(), Range(8, 16));
    // The second page ends at 16, exactly the number of maps, so nothing is cut off the range.
    EXPECT_TRUE(log.Contains("dif: 0"));
    EXPECT_TRUE(log.Contains("from8to:16"));
}

TEST_F(LevelSelect, ManyMapsGetAPageButtonForEveryPage) {
    Open(70);
    // 70 / 8 rounds up to 9 pages; the last starts at 8 * 8 = 64 and holds the remaining six
    // levels.
    ASSERT_EQ(creator->btns.size(), 9u);
    PressPage(8);
    EXPECT_EQ(Visible(), Range(64, 70));
}

TEST_F(LevelSelect, ARecordListingFinishedLevelsShowsEveryLevelOpenOrLocked) {
    PlayerData record;
    record.currentLevel = 3;
    // The entries are out of order on purpose: stars must be matched by level number, not by
    // position in the list.
    record.levels = std::vector<LevelInfo>{{2, 1}, {1, 3}, {5, 2}};  // 5 won, 4 not (a file may say so)
    ASSERT_TRUE(WriteFileAtomically(CharacterDataHandler::FilePath(), PlayerDataFile::Encode(record)));
    Open(12);
    ASSERT_EQ(creator->levels.size(), 12u);
    EXPECT_EQ(Visible(), Range(0, 8));
    struct Shown {
        bool open;
        const char* stars;
    };
    // A level is open when it is the first or the one before it is won. Levels 1 and 2 are won, so
    // 1 to 3 are open; 4 is locked because 3 is not won. Level 5 is locked despite its own two
    // stars, since 4 is not won, while 6 is open because 5 is.
    const Shown shown[] = {{true, "\u2605\u2605\u2605"}, {true, "\u2605\u2606\u2606"}, {true, "\u2606\u2606\u2606"},
                           {false, ""},  {false, ""},  {true, "\u2606\u2606\u2606"}};
    for (size_t i = 0; i < 12; ++i) {
        const Shown expected = i < 6 ? shown[i] : Shown{false, ""};
        GameObject* level = creator->levels[i].get();
        Button* button = level->GetComponent<Button>();
        EXPECT_EQ(level->name, expected.open ? "Level(Clone)" : "Locked(Clone)") << i;
        EXPECT_EQ(button->interactable, expected.open) << i;
        EXPECT_EQ(button->onClick.listenerCount(), expected.open ? 1 : 0) << i;
        EXPECT_EQ(level->transform().Find("Caption")->gameObject().GetComponent<Text>()->text, std::to_string(i + 1));
        if (expected.open) {
            EXPECT_EQ(level->transform().Find("Stars")->gameObject().GetComponent<Text>()->text, expected.stars) << i;
        }
    }
    PressPage(1);
    EXPECT_EQ(Visible(), Range(8, 12));

    // A locked level takes no touch; an open one is fought.
    PressPage(0);
    Open(12);  // reload: the walk below starts from the left
    IngameMenu* menu = world.FindObjectOfType<IngameMenu>();
    // The level select has to be open before the taps, as they go through screen positions and
    // real input instead of invoking the click.
    menu->Play();
    world.Run(0.5f);
    // The locked level 4 is tapped before the open level 6. Had the first tap counted, the fight
    // would be for level 4, so the level checked at the end covers both taps.
    for (int index : {3, 5}) {
        const Vec2 at = ScreenRectOf(*creator->levels[static_cast<size_t>(index)]).center();
        for (auto type : {InputEvent::Type::TouchDown, InputEvent::Type::TouchUp}) {
            InputEvent e;
            e.type = type;
            e.position = at;
            // Each event is queued for the coming frame and that frame is then run, so press and
            // release arrive in separate frames.
            Input::Script().NextFrame().Push(e);
            world.Frames(1);
        }
    }
    // The limit turns a walk that never reaches the edge into a failed check instead of an endless
    // loop.
    int frames = 0;
    while (world.sceneName() == "journey" && frames++ < 400) world.Frames(1);
    ASSERT_EQ(world.sceneName(), "ingamefight");
    world.Frames(1);
    EXPECT_EQ(world.FindObjectOfType<LevelGoal>()->level(), 6);
}

TEST_F(LevelSelect, ARecordWithoutAListIsGivenAnEmptyOne) {
    PlayerData record;
    // An absent list is a different state from an empty one, and the file keeps the difference;
    // the creator has to fill it in before anything reads it.
    record.levels.reset();
    ASSERT_TRUE(WriteFileAtomically(CharacterDataHandler::FilePath(), PlayerDataFile::Encode(record)));
    Open(5);
    ASSERT_TRUE(creator->pData->levels.has_value());
    EXPECT_TRUE(creator->pData->levels->empty());
    EXPECT_EQ(creator->levels.size(), 5u);
}

TEST_F(LevelSelect, WindowsSwitchThroughMain) {
    Open(5);
    IngameMenu* menu = world.FindObjectOfType<IngameMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->WMain && menu->WShop && menu->WCharacter && menu->WLevelSelect);
    EXPECT_EQ(menu->WCharacter.get(), WindowNamed("Character Window"));
    EXPECT_TRUE(menu->WMain->isOpen());

    struct Case {
        void (IngameMenu::*open)();
        Window* window;
    };
    const Case cases[] = {{&IngameMenu::Shop, menu->WShop.get()},
                          {&IngameMenu::Character, menu->WCharacter.get()},
                          {&IngameMenu::Play, menu->WLevelSelect.get()}};
    for (const Case& c : cases) {
        (menu->*c.open)();
        // Half a second of game time lets the window switch finish before the states are checked.
        world.Run(0.5f);
        EXPECT_TRUE(c.window->isOpen()) << c.window->gameObject().name;
        // Main must be both closed and inactive while another window is up, and GlobalClose has to
        // bring it back.
        EXPECT_FALSE(menu->WMain->isOpen());
        EXPECT_FALSE(menu->WMain->gameObject().activeSelf());
        menu->GlobalClose(*c.window);
        world.Run(0.5f);
        EXPECT_FALSE(c.window->isOpen());
        EXPECT_TRUE(menu->WMain->isOpen());
    }
    menu->Play();
    world.Run(0.5f);
    menu->CloseLevel();
    world.Run(0.5f);
    EXPECT_FALSE(menu->WLevelSelect->isOpen());
}

TEST_F(LevelSelect, ChoosingTheLevelTwiceWalksToTheEdgeAndLoadsTheFightOnce) {
    Open(12);
    IngameMenu* menu = world.FindObjectOfType<IngameMenu>();
    menu->Play();
    world.Run(0.5f);
    auto* walker = world.FindWithTag("Player")->GetComponent<Arcwyn::Characters::PlayerMovement>();
    const float start = walker->gameObject().transform().position().x;

    Button* level = creator->levels[0]->GetComponent<Button>();
    log.Clear();
    // Both clicks land before any frame runs, so the second arrives while the first choice is
    // still pending. Each is logged, but the walk direction stays 1 and only one load may follow.
    level->onClick.Invoke();
    level->onClick.Invoke();
    EXPECT_EQ(log.Count("level selected"), 2u);
    EXPECT_EQ(walker->horizontal, 1);
    world.Frames(1);
    EXPECT_GT(walker->gameObject().transform().position().x, start);
    EXPECT_FALSE(menu->WLevelSelect->isOpen());

    // Taken before the fight loads, so that a rise of exactly one proves a single scene load.
    const uint64_t generation = world.sceneGeneration();
    int frames = 0;
    while (world.sceneName() == "journey" && frames++ < 300) world.Frames(1);
    EXPECT_EQ(world.sceneName(), "ingamefight");
    EXPECT_EQ(world.sceneGeneration(), generation + 1);
    // Further frames give a second, late load the chance to show itself in the generation.
    world.Frames(30);
    EXPECT_EQ(world.sceneGeneration(), generation + 1);
}

TEST_F(LevelSelect, LockedLevelsDoNothing) {
    Open(5);
    auto* walker = world.FindWithTag("Player")->GetComponent<Arcwyn::Characters::PlayerMovement>();
    // Invoking the click bypasses touch handling, so this checks that level 4 has nothing attached
    // to run: the walker stays still and the scene does not change.
    creator->levels[3]->GetComponent<Button>()->onClick.Invoke();
    world.Frames(5);
    EXPECT_EQ(walker->horizontal, 0);
    EXPECT_EQ(world.sceneName(), "journey");
}

}  // namespace
