// The "survival" scene as the builder lays it out: every object other parts look up by name,
// the templates the drivers copy, and a cast made with the real controls.
#include <gtest/gtest.h>

#include <fstream>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/application.h"
#include "engine/platform/data_folder.h"
#include "engine/render/animator.h"
#include "engine/render/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "game/constants.h"
#include "modes/main.h"
#include "modes/survival_motor.h"
#include "modes/talent_manager.h"
#include "spells/base_spells.h"
#include "spells/database/spell_database.h"
#include "spells/spell_icon.h"
#include "tests/fight/survival_fight.h"
#include "tests/support/test_support.h"
#include "ui/ui_messages.h"

using namespace engine;

namespace {

// Starts from SurvivalFight, so the scene is already loaded and three frames old, and casts fills
// up as the player casts. TextOf reads a Text on the named object itself, not on its children.
struct SurvivalScene : fight_testing::SurvivalFight {
    std::string TextOf(const std::string& name) const {
        GameObject* o = world.Find(name);
        return o && o->GetComponent<Text>() ? o->GetComponent<Text>()->text : "<missing " + name + ">";
    }
};

}  // namespace

TEST_F(SurvivalScene, HoldsEveryObjectThatIsLookedUpByName) {
    using Arcwyn::Constant::Constants;
    for (const char* name : {Constants::HP_BAR, Constants::M_HP_BAR_TEXT, Constants::SCORE, "Combo", Constants::AI_MESSAGE,
                             Constants::ERROR_TEXT, Constants::MY_CD_CONTAINER, "Canvas", "UI", "Player(Clone)",
                             "CastButton", "PauseButton", "LevelInfo"})
        EXPECT_NE(world.Find(name), nullptr) << name;
    EXPECT_NE(world.Find("UI")->GetComponent<Arcwyn::UI::UIMessages>(), nullptr);
    EXPECT_EQ(TextOf("LevelInfo"), "level: 1\nwave: 0");

    // The panel starts closed, so it and its parts are looked up with the search that also sees
    // inactive objects.
    GameObject* gameOver = world.FindIncludingInactive("GameOver");
    ASSERT_NE(gameOver, nullptr);
    EXPECT_EQ(Main::widget.get(), gameOver->GetComponent<Window>());
    for (const char* name : {"Yourscore", "username", "result", "Submit", "Restart", "Menu"}) {
        const GameObject* part = world.FindIncludingInactive(name);
        ASSERT_NE(part, nullptr) << name;
        // Being found by name is not enough: an object of the same name elsewhere in the scene
        // would pass that check, but not this one.
        EXPECT_TRUE(part->transform().IsChildOf(&gameOver->transform())) << name;
    }
    EXPECT_EQ(Main::Instance->username.get(), world.FindIncludingInactive("username")->GetComponent<InputField>());

    const SurvivalMotor& motor = *SurvivalMotor::Instance;
    ASSERT_TRUE(motor.upgradeUI);
    EXPECT_FALSE(motor.upgradeUI->isOpen());
    ASSERT_TRUE(TalentManager::Instance);
    EXPECT_TRUE(TalentManager::Instance->UIslot1 && TalentManager::Instance->UIslot2);
    for (const char* name : {"Choose1", "Choose2", "Reroll", "CloseTalents", "TalentPoints"})
        EXPECT_NE(world.FindIncludingInactive(name), nullptr) << name;
    // The advert control is offered only where adverts exist.
    EXPECT_EQ(world.FindIncludingInactive("WatchAd"), nullptr);
}

// A plain TEST, because the SurvivalScene fixture loads the scene in its SetUp, before a test body
// could set the platform. The scene decides about the advert control while it is being built.
TEST(SurvivalSceneOnPhones, OffersTheAdvertReroll) {
    testing_support::TestWorld world;
    Presentation presentation{world};
    Application::SetMobilePlatform(true);
    RegisterAllScenes(world);
    world.LoadSceneNow("survival");
    // The platform flag is static, so it is put back before the expectation and later tests do not
    // inherit it.
    Application::SetMobilePlatform(false);
    EXPECT_NE(world.FindIncludingInactive("WatchAd"), nullptr);
}

TEST_F(SurvivalScene, EnemyKindsAndTheBossAreCompleteTemplates) {
    const SurvivalMotor& motor = *SurvivalMotor::Instance;
    // At least three kinds are required, which also lets the last expectation index the first two
    // entries.
    ASSERT_GE(motor.enemies.size(), 3u);
    std::vector<const GameObject*> all;
    for (const auto& e : motor.enemies) all.push_back(e.get());
    // The boss goes through the same checks as the ordinary kinds. A missing one is added as null
    // and stops the test at the first assertion in the loop.
    all.push_back(motor.boss.get());
    for (const GameObject* t : all) {
        ASSERT_NE(t, nullptr);
        SCOPED_TRACE(t->name);
        EXPECT_EQ(t->layer, Arcwyn::Constant::Constants::LAYER_ENEMY);
        EXPECT_NE(t->GetComponent<Collider2D>(), nullptr);
        const auto* enemy = t->GetComponent<Arcwyn::Characters::Enemy::Enemy>();
        ASSERT_NE(enemy, nullptr);
        for (const auto* icon : {&enemy->physicalWeakness, &enemy->fireWeakness, &enemy->iceWeakness,
                                 &enemy->coldWeakness, &enemy->poisonWeakness})
            EXPECT_TRUE(*icon);
        const auto* animator = t->GetComponent<Animator>();
        ASSERT_TRUE(animator && animator->controller);
        // The states are asked for by name, so a renamed or missing animation shows up here, with
        // the template's name in the trace.
        for (const char* state : {"walk", "run", "idle_1", "skill_1", "skill_2", "hit_1", "hit_2", "death"})
            EXPECT_TRUE(animator->controller->HasState(state)) << state;
    }
    // Kinds look different: each has its own frames.
    EXPECT_NE(all[0]->GetComponent<Animator>()->controller, all[1]->GetComponent<Animator>()->controller);
}

TEST_F(SurvivalScene, ADrawingAndATapOnCastCastTheSpellAndARepeatShowsTheCooldown) {
    DrawV();
    // The stroke stays in points until the cast uses it. Seeing it filled here gives meaning to
    // the check for empty after the tap.
    EXPECT_FALSE(Main::Instance->points.empty());
    TapCast();
    EXPECT_EQ(casts, (std::vector<std::string>{"Fireball"}));
    EXPECT_TRUE(Main::Instance->points.empty());
    ASSERT_NE(world.Find("Hint"), nullptr);

    // The tap itself drew nothing: it began on the cast control.
    DrawV();
    // The same shape again while Fireball is cooling down: the cast is refused, so casts stays at
    // one entry and the error text names the spell.
    TapCast();
    EXPECT_EQ(casts.size(), 1u);
    EXPECT_EQ(TextOf(Arcwyn::Constant::Constants::ERROR_TEXT), "this spell on cd{Fireball}");
    world.Run(2.0f);
    EXPECT_EQ(world.Find("Hint"), nullptr);  // the first-time hint has gone
}

TEST_F(SurvivalScene, ADrawingNoSpellAnswersShowsNoMatchForTwoSeconds) {
    Main& main = *Main::Instance;
    // With no templates left to compare against, any drawing goes unanswered, so the test does not
    // depend on finding a shape that matches nothing.
    main.trainingSet.clear();
    DrawV();
    TapCast();
    EXPECT_TRUE(casts.empty());
    EXPECT_EQ(TextOf(Arcwyn::Constant::Constants::AI_MESSAGE), "No match");
    // The message lasts two seconds; the extra 0.2 s keeps the check clear of the exact moment it
    // goes.
    world.Run(2.2f);
    EXPECT_EQ(TextOf(Arcwyn::Constant::Constants::AI_MESSAGE), "");
}

TEST_F(SurvivalScene, ASaveThatCannotBeWrittenSaysSoAndKeepsTheName) {
    Main& main = *Main::Instance;
    const size_t templates = main.trainingSet.size();
    DrawV();
    // A plain file where the data folder should be: no gesture file can be created in it.
    std::ofstream(world.dataDir + "/blocker") << "";
    // A path below a plain file cannot be opened for writing on any platform, so the save fails
    // without changing folder permissions.
    engine::SetDataFolder(world.dataDir + "/blocker");
    main.newGestureName = "Shield";
    main.Save();
    EXPECT_EQ(TextOf(Arcwyn::Constant::Constants::AI_MESSAGE), "Could not save, try again");
    EXPECT_EQ(main.newGestureName, "Shield");  // to try again
    EXPECT_EQ(main.trainingSet.size(), templates);
    // The drawing must outlive the failure as well as the name, because the second Save below
    // draws nothing new.
    EXPECT_FALSE(main.points.empty());
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix:
    // "save: x" gives 0, while "no save: x" gives npos.
    EXPECT_NE(log.lines().back().rfind("save: ", 0), std::string::npos) << log.lines().back();

    // With the folder back, the same press saves.
    engine::SetDataFolder(world.dataDir);
    main.Save();
    EXPECT_EQ(main.newGestureName, "");
    // Exactly one more template: the failed attempt must not have left one behind. This is fatal
    // because back() is read next.
    ASSERT_EQ(main.trainingSet.size(), templates + 1);
    EXPECT_EQ(main.trainingSet.back().name(), "Shield");
}

TEST_F(SurvivalScene, CooldownIconsLineUpWithoutOverlapWhateverOrderTheyGoIn) {
    GameObject* row = world.Find(Arcwyn::Constant::Constants::MY_CD_CONTAINER);
    ASSERT_NE(row, nullptr);
    std::vector<GameObject*> icons;
    for (int i = 0; i < 3; ++i) {
        GameObject* icon = world.CreateObject("Image", &row->transform());
        // All three icons are given the same place, so any distance between them afterwards is the
        // row's doing.
        icon->AddComponent<RectTransform>()->Place({0, 0.5f}, {28, 0}, {56, 56});
        icons.push_back(icon);
    }
    // The oldest icon goes first, as when its cooldown ends before the others. The frames after it
    // let the object disappear and the row close the gap.
    world.Destroy(icons[0]);
    world.Frames(2);
    const Rect second = ScreenRectOf(*icons[1]), third = ScreenRectOf(*icons[2]);
    EXPECT_LE(second.xMax(), third.xMin());
    // The second icon has to move up to the row's left edge, within a pixel, and not stay where it
    // was beside the first.
    EXPECT_NEAR(second.xMin(), ScreenRectOf(*row).xMin(), 1.0f);
}

// Where a player sees the icons of real casts: in the row under the health bar, the first at the
// row's left edge, each next one 6 canvas units to the right of the one before, all centred in
// the row; at 1280×720 the canvas unit is one pixel.
TEST_F(SurvivalScene, CooldownIconsOfCastsSitInTheRowUnderTheHealthBar) {
    std::vector<const Arcwyn::Spells::BaseSpells*> spells;
    // Cooldowns of at least two seconds keep both icons on screen through the few frames before
    // they are measured. The first two such spells in the database's order are taken.
    for (const auto* spell : Arcwyn::Spells::database::SpellDatabase::Instance()->AllSpells())
        if (spell->Cd() >= 2.0f && spells.size() < 2) spells.push_back(spell);
    ASSERT_EQ(spells.size(), 2u);
    for (const auto* spell : spells) {
        // Casts by gesture name, past the drawing and the recogniser, so the test depends only on
        // the cast and its icon.
        Arcwyn::Characters::Player::Instance->Casting(spell->GestureName());
        world.Frames(1);
    }
    world.Frames(1);
    GameObject* row = world.Find(Arcwyn::Constant::Constants::MY_CD_CONTAINER);
    ASSERT_NE(row, nullptr);
    // Fatal, because GetChild(0) and GetChild(1) are dereferenced below.
    ASSERT_EQ(row->transform().childCount(), 2);
    EXPECT_EQ(casts.size(), 2u);
    const Rect rowRect = ScreenRectOf(*row);
    EXPECT_EQ(rowRect, Rect(20, 512, 420, 60));
    const Rect first = ScreenRectOf(row->transform().GetChild(0)->gameObject());
    const Rect second = ScreenRectOf(row->transform().GetChild(1)->gameObject());
    // Centred in the row: the 60 high row starts at 512 and the icon is 56 high, so its edge is at
    // 512 + (60 - 56) / 2 = 514.
    EXPECT_EQ(first, Rect(20, 514, 56, 56));
    // One icon and one gap further on: 20 + 56 + 6 = 82.
    EXPECT_EQ(second, Rect(82, 514, 56, 56));
    // Without this, a spell that has no icon would pass the comparison below, as null equals null.
    ASSERT_NE(Arcwyn::Spells::IconSprite(spells[0]), nullptr);
    EXPECT_EQ(row->transform().GetChild(0)->gameObject().GetComponent<Image>()->sprite,
              Arcwyn::Spells::IconSprite(spells[0]));
}
