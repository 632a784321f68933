// The real "training" and "skills" scenes from the shipped resources: the tutorial judges a
// cast drawn with the real controls, and the spell book opens the drawing panel.
#include <gtest/gtest.h>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/training_motor.h"
#include "spells/base_spells.h"
#include "tests/support/scene_test.h"
#include "tests/support/test_support.h"
#include "ui/skills_menu.h"
#include "ui/training.h"

using namespace engine;

namespace {

using RealScenes = testing_support::SceneTest;

}  // namespace

TEST_F(RealScenes, TutorialSendsAPracticeEnemyAndJudgesACast) {
    world.LoadSceneNow("training");
    world.Frames(2);
    TrainingMotor* motor = world.FindObjectOfType<TrainingMotor>();
    ASSERT_NE(motor, nullptr);
    ASSERT_TRUE(Arcwyn::Characters::Player::Instance);
    world.Run(TrainingMotor::kFirstMobSeconds + 0.1f);
    ASSERT_TRUE(motor->e);
    EXPECT_TRUE(motor->e->IsTraining());
    EXPECT_TRUE(motor->tutorialWidget->isOpen());
    EXPECT_FALSE(motor->shouldCastList.empty());
    size_t entries = 0;
    for (Transform* child : motor->container->transform().children())
        entries += child->gameObject().name == "Image(Clone)" ? 1 : 0;
    EXPECT_EQ(entries, motor->shouldCastList.size());

    Arcwyn::Spells::BaseSpells* cast = nullptr;
    Arcwyn::Characters::Player::Instance->OnCast.Subscribe([&cast](Arcwyn::Spells::BaseSpells* s) { cast = s; });
    DrawV();
    Tap("CastButton");
    ASSERT_NE(cast, nullptr);
    const bool listed = cast->DmgType() == motor->e->GetWeakness();
    const Text& verdict = *world.Find("Feedback")->GetComponent<Text>();
    EXPECT_EQ(verdict.text, listed ? "Awesome" : "Try Again");
    EXPECT_TRUE(log.Contains(cast->GestureName()));
    EXPECT_TRUE(motor->tutorialWidget2->isOpen());
    world.Run(TrainingMotor::kFeedbackSeconds + 0.1f);
    EXPECT_FALSE(motor->tutorialWidget2->isOpen());
}

TEST_F(RealScenes, SpellBookRecordOpensTheDrawingPanelForTheShownSpell) {
    world.LoadSceneNow("skills");
    world.Frames(2);
    Training* training = world.FindObjectOfType<Training>();
    ASSERT_NE(training, nullptr);
    ASSERT_TRUE(training->menu);
    Tap("Record");
    EXPECT_TRUE(training->canDraw);
    EXPECT_FALSE(training->newGestureName.empty());
    EXPECT_EQ(world.Find("Canvas")->GetComponent<CanvasGroup>()->alpha, 0.0f);
}

TEST_F(RealScenes, AFallenPlayerGetsTheWayBackIntoTheTutorial) {
    world.LoadSceneNow("training");
    world.Frames(2);
    Arcwyn::Characters::Player::Instance->TakeDamage(1000);
    world.Run(0.5f);
    GameObject* panel = world.Find("GameOver");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetComponent<Window>()->isOpen());
    Tap("Restart");
    world.Frames(2);
    EXPECT_EQ(world.FindObjectOfType<TrainingMotor>()->e.get(), nullptr);  // a fresh tutorial
    EXPECT_NE(world.Find("TrainingMotor"), nullptr);
    EXPECT_EQ(world.Find("GameOver"), nullptr);
}
