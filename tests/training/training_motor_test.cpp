// The tutorial driver on a small scene: a camera, the player character, one enemy kind, the
// helper panel with its entry template and the feedback panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/training_motor.h"
#include "spells/cast.h"
#include "tests/support/test_support.h"
#include "tests/training/training_catalogue.h"

using namespace engine;
using Arcwyn::Characters::Player;
using Arcwyn::Characters::Enemy::Enemy;
using Arcwyn::Spells::BaseSpells;
using Arcwyn::Spells::DamageTypes;

namespace {

// One row of the helper panel as the player sees it. Icons are compared by pointer, so two rows
// match only if they show the very same sprite object, not merely an equal picture.
struct Entry {
    std::string gesture;
    const Sprite* icon;
    bool operator==(const Entry&) const = default;
};

class TrainingMotorTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetLogToStderr(false);
        Screen::SetSize(1280, 720);
        world.Build([&] {
            Camera::CreateMain(world);

            GameObject* hero = world.CreateObject("Player(Clone)");
            hero->transform().SetPosition({-7, -3, 0});
            hero->AddComponent<Arcwyn::Characters::Cast>();
            player = hero->AddComponent<Player>();

            // A template, not a live enemy: searches for Enemy objects don't find it, and the
            // enemies in play are copies named "Goblin(Clone)". It serves below as both the
            // ordinary enemy and the boss, so whatever sets the two apart must come from the
            // motor.
            GameObject* goblin = world.CreateTemplate("Goblin");
            goblin->AddComponent<Enemy>();

            GameObject* helper = world.CreateObject("Helper");
            helper->AddComponent<Window>();
            helper->AddComponent<CanvasGroup>();
            GameObject* container = world.CreateObject("Entries", &helper->transform());
            GameObject* sample = world.CreateObject("Image", &container->transform());
            sample->AddComponent<Image>();
            world.CreateObject("Gesture", &sample->transform())->AddComponent<Text>();
            // The sample row stays hidden; the motor shows copies of it, which Entries() picks out
            // by their "Image(Clone)" name.
            sample->SetActive(false);
            helper->SetActive(false);

            GameObject* feedback = world.CreateObject("Feedback");
            feedback->AddComponent<Window>();
            world.CreateObject("Verdict", &feedback->transform())->AddComponent<Text>();
            feedback->SetActive(false);

            // The motor's references are filled in while the scene is still being built, before
            // the first frame runs.
            motor = world.CreateObject("TrainingMotor")->AddComponent<TrainingMotor>();
            motor->enemies.push_back(goblin);
            motor->boss = goblin;
            motor->tutorialWidget = helper->GetComponent<Window>();
            motor->tutorialWidget2 = feedback->GetComponent<Window>();
            motor->sample = sample;
            motor->container = container;
        });
        world.Frames(1);
    }

    // Until the first enemy has started and the helper panel is built.
    void UntilFirstEnemy() {
        world.Run(TrainingMotor::kFirstMobSeconds);
        world.Frames(2);
        ASSERT_TRUE(motor->e);
    }

    // Reads the rows back from the container in child order, which is what lets the tests check
    // that the attack comes before the dot.
    std::vector<Entry> Entries() const {
        std::vector<Entry> entries;
        for (Transform* child : motor->container->transform().children()) {
            GameObject& entry = child->gameObject();
            // Passes over the hidden sample, named plain "Image", and any copy that is switched
            // off, so only rows on show are compared.
            if (entry.name != "Image(Clone)" || !entry.activeSelf()) continue;
            entries.push_back({entry.GetComponentInChildren<Text>()->text, entry.GetComponent<Image>()->sprite.get()});
        }
        return entries;
    }

    static Entry EntryOf(const BaseSpells* spell) {
        return {spell->GestureName(), training_test::TrainingCatalogue::IconSprite(*spell)};
    }

    const Text& Verdict() const { return *motor->tutorialWidget2->gameObject().GetComponentInChildren<Text>(true); }
    bool HelperOpen() const { return motor->tutorialWidget->isOpen(); }
    bool FeedbackOpen() const { return motor->tutorialWidget2->isOpen(); }
    DamageTypes Weakness() const { return motor->e->GetWeakness(); }
    // Gives some type that differs from the argument: Fire gives Ice, and everything else gives
    // Fire. Used on the weakness, it yields a spell that must be judged wrong.
    static DamageTypes OtherThan(DamageTypes type) {
        return type == DamageTypes::Fire ? DamageTypes::Ice : DamageTypes::Fire;
    }
    // Raises the player's cast event directly, without drawing a gesture. Only the event's
    // listeners react, so a test that needs a dead enemy must deal the damage itself.
    void CastSpell(BaseSpells* spell) { player->OnCast.Raise(spell); }

    // The order of these members matters. The catalogue is built before the world and, as members
    // are destroyed in reverse, outlives it, so the spells are there for as long as scene objects
    // may refer to them.
    training_test::TrainingCatalogue catalogue;
    testing_support::TestWorld world;
    LogCapture log;
    Player* player = nullptr;
    TrainingMotor* motor = nullptr;
};

TEST_F(TrainingMotorTest, FirstEnemyComesAfterThreeSecondsAsAPracticeEnemy) {
    // Stops a tenth of a second short of the spawn time; the next run of 0.2 s ends a tenth past
    // it, so the spawn is pinned to that window.
    world.Run(TrainingMotor::kFirstMobSeconds - 0.1f);
    EXPECT_FALSE(motor->e);
    EXPECT_EQ(world.FindObjectOfType<Enemy>(), nullptr);
    EXPECT_FALSE(HelperOpen());

    world.Run(0.2f);
    world.Frames(1);
    ASSERT_TRUE(motor->e);
    const Enemy& e = *motor->e;
    EXPECT_TRUE(e.IsTraining());
    EXPECT_FALSE(e.Boss);
    EXPECT_FLOAT_EQ(e.Hp(), TrainingMotor::kEnemyHp);
    EXPECT_EQ(e.Level(), 1);
    EXPECT_EQ(e.gameObject().name, "Goblin(Clone)");
    // The right edge, two units above the bottom edge (the camera shows -5 .. 5).
    const Vec3 corner = Camera::main()->ScreenToWorldPoint({1280, 0, 0});
    EXPECT_FLOAT_EQ(motor->mapRight.x, corner.x);
    EXPECT_NEAR(e.transform().position().y, -3.0f, 1e-4f);
}

// Each damage type has an attack and a damage-over-time spell; whatever weakness the enemy
// draws, the panel lists that type's attack first, then its dot, never the heal.
TEST_F(TrainingMotorTest, HelperListsTheAttackThenTheDotOfTheWeakness) {
    UntilFirstEnemy();
    const DamageTypes weak = Weakness();
    EXPECT_EQ(Entries(), (std::vector<Entry>{EntryOf(catalogue.Bolt(weak)), EntryOf(catalogue.Rot(weak))}));
    EXPECT_TRUE(log.Contains("damagetype: " + Arcwyn::Spells::DamageTypeName(weak)));
    EXPECT_TRUE(HelperOpen());
    EXPECT_FALSE(motor->tutorialWidget->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts);
    EXPECT_FALSE(motor->sample->activeSelf());
}

TEST_F(TrainingMotorTest, WrongSpellIsRedTryAgainAndTheSameHelperComesBack) {
    UntilFirstEnemy();
    const std::vector<Entry> before = Entries();
    BaseSpells* wrong = catalogue.Bolt(OtherThan(Weakness()));
    CastSpell(wrong);
    world.Frames(1);
    EXPECT_TRUE(log.Contains(wrong->GestureName()));
    EXPECT_EQ(Verdict().text, "Try Again");
    EXPECT_EQ(Verdict().color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(FeedbackOpen());
    EXPECT_FALSE(motor->tutorialWidget2->gameObject().GetComponent<CanvasGroup>()->blocksRaycasts);
    world.Run(0.5f);
    // By now the helper's object is switched off altogether, not just marked closed, while the
    // feedback is up.
    EXPECT_FALSE(motor->tutorialWidget->gameObject().activeSelf());

    // The runs add up to 0.5 + (kFeedbackSeconds - 0.6), a tenth of a second before the feedback
    // ends, apart from the single frame above. The 0.2 s after that crosses the end.
    world.Run(TrainingMotor::kFeedbackSeconds - 0.6f);
    EXPECT_TRUE(FeedbackOpen());
    world.Run(0.2f);
    EXPECT_FALSE(FeedbackOpen());
    EXPECT_TRUE(HelperOpen());
    // The same rows in the same number: reopening the helper neither picks another weakness nor
    // adds a second set of copies.
    EXPECT_EQ(Entries(), before);
    EXPECT_EQ(world.FindObjectsOfType<Enemy>().size(), 1u);
}

TEST_F(TrainingMotorTest, ListedSpellThatKillsIsGreenAwesomeAndANewEnemyComes) {
    UntilFirstEnemy();
    const Ref<Enemy> first = motor->e;
    // The dot is the second spell listed, so this also shows that any listed spell counts, not
    // just the first.
    CastSpell(catalogue.Rot(Weakness()));
    // The kill has to land before the feedback time runs out, since that is when the motor either
    // brings a new enemy or only reopens the helper.
    first->TakeDamage(1000);
    world.Frames(1);
    EXPECT_EQ(Verdict().text, "Awesome");
    EXPECT_EQ(Verdict().color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(player->score, 0);  // practice enemies give nothing

    world.Run(1.5f);
    // The dead enemy's object is gone; the empty handle still reads as dead.
    EXPECT_FALSE(first);
    EXPECT_TRUE(motor->EnemyIsDead());

    // Together with the 1.5 s already run this ends 0.1 s after the feedback time. The two frames
    // that follow let the new enemy start and the helper fill, as in UntilFirstEnemy().
    world.Run(TrainingMotor::kFeedbackSeconds - 1.5f + 0.1f);
    world.Frames(2);
    ASSERT_TRUE(motor->e);
    EXPECT_FALSE(motor->e->IsDead());
    EXPECT_NEAR(motor->e->transform().position().y, -3.0f, 0.05f);
    EXPECT_GT(motor->e->transform().position().x, motor->mapRight.x - 1.0f);  // just come in
    const DamageTypes weak = Weakness();
    EXPECT_EQ(Entries(), (std::vector<Entry>{EntryOf(catalogue.Bolt(weak)), EntryOf(catalogue.Rot(weak))}));
    EXPECT_TRUE(HelperOpen());
    EXPECT_EQ(player->score, 0);
}

// Each cast keeps its own timer. With the casts at 0 s and 1 s, the first closes the feedback at
// kFeedbackSeconds, although the second verdict has then been up a second less. The second timer
// ends at kFeedbackSeconds + 1 and must leave the same state, with no extra enemy.
TEST_F(TrainingMotorTest, TwoCastsASecondApartEachCloseTheFeedback) {
    UntilFirstEnemy();
    CastSpell(catalogue.Bolt(OtherThan(Weakness())));
    world.Run(1.0f);
    CastSpell(catalogue.Bolt(Weakness()));
    world.Frames(1);
    EXPECT_EQ(Verdict().text, "Awesome");

    world.Run(TrainingMotor::kFeedbackSeconds - 1.0f + 0.1f);  // the first cast's TryAgain
    EXPECT_FALSE(FeedbackOpen());
    EXPECT_TRUE(HelperOpen());
    world.Run(1.0f);  // the second one's: the enemy lives, so only the helper again
    EXPECT_FALSE(FeedbackOpen());
    EXPECT_TRUE(HelperOpen());
    EXPECT_EQ(world.FindObjectsOfType<Enemy>().size(), 1u);
}

// A cast may carry no spell at all. The motor must judge it as wrong without reading a gesture
// name from the null pointer.
TEST_F(TrainingMotorTest, CastWithoutASpellIsTryAgain) {
    UntilFirstEnemy();
    CastSpell(nullptr);
    world.Frames(1);
    EXPECT_EQ(Verdict().text, "Try Again");
    EXPECT_TRUE(FeedbackOpen());
}

TEST_F(TrainingMotorTest, BossIsAPracticeBossButNotTheCurrentEnemy) {
    UntilFirstEnemy();
    const Ref<Enemy> current = motor->e;
    motor->SpawnBoss();
    world.Frames(1);
    std::vector<Enemy*> all = world.FindObjectsOfType<Enemy>();
    ASSERT_EQ(all.size(), 2u);
    // The search promises no order here, so the boss is taken to be whichever of the two is not
    // the current enemy.
    Enemy* boss = all[0] == current.get() ? all[1] : all[0];
    EXPECT_TRUE(boss->Boss);
    EXPECT_TRUE(boss->IsTraining());
    EXPECT_FLOAT_EQ(boss->Hp(), TrainingMotor::kBossHp);
    EXPECT_EQ(boss->Level(), 1);
    // Spawning the boss leaves the motor's handle on the ordinary enemy, so the boss does not
    // become the one whose weakness the tests read through it.
    EXPECT_EQ(motor->e.get(), current.get());
}

}  // namespace
