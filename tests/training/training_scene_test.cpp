// The real "training" and "skills" scenes from the shipped resources: the tutorial judges a
// cast drawn with the real controls, and the spell book opens the drawing panel.
#include <gtest/gtest.h>

#include "characters/enemy/enemy.h"
#include "characters/player.h"
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/gui.h"
#include "engine/ui/image.h"
#include "engine/ui/presentation.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/window.h"
#include "modes/training_motor.h"
#include "spells/base_spells.h"
#include "tests/support/scene_test.h"
#include "tests/support/test_support.h"
#include "ui/skills_menu.h"
#include "ui/gesture_trace.h"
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
    // Counts the copied rows only; there must be one for each spell the motor will accept.
    size_t entries = 0;
    for (Transform* child : motor->container->transform().children())
        entries += child->gameObject().name == "Image(Clone)" ? 1 : 0;
    EXPECT_EQ(entries, motor->shouldCastList.size());

    Arcwyn::Spells::BaseSpells* cast = nullptr;
    // The listener writes to a local through a reference, so the event must not be raised once
    // this test body has ended.
    Arcwyn::Characters::Player::Instance->OnCast.Subscribe([&cast](Arcwyn::Spells::BaseSpells* s) { cast = s; });
    DrawV();
    Tap("CastButton");
    ASSERT_NE(cast, nullptr);
    // The weakness varies between runs, so the drawn spell may be right or wrong. The expected
    // verdict is worked out from the damage types instead of being fixed.
    const bool listed = cast->DmgType() == motor->e->GetWeakness();
    // In this scene the Text sits on the "Feedback" object itself, not on a child as in the small
    // hand-built scene.
    const Text& verdict = *world.Find("Feedback")->GetComponent<Text>();
    EXPECT_EQ(verdict.text, listed ? "Awesome" : "Try Again");
    EXPECT_TRUE(log.Contains(cast->GestureName()));
    EXPECT_TRUE(motor->tutorialWidget2->isOpen());
    world.Run(TrainingMotor::kFeedbackSeconds + 0.1f);
    EXPECT_FALSE(motor->tutorialWidget2->isOpen());
}

// Before asking for a shape, the helper shows it being drawn: every entry's trace plays the
// pictures of its own gesture, and they move on as time passes.
TEST_F(RealScenes, TheTutorialShowsEachShapeItAsksForBeingDrawn) {
    world.LoadSceneNow("training");
    world.Frames(2);
    world.Run(TrainingMotor::kFirstMobSeconds + 0.1f);
    TrainingMotor& motor = *world.FindObjectOfType<TrainingMotor>();
    ASSERT_TRUE(motor.tutorialWidget->isOpen());
    std::vector<GameObject*> traces;
    for (Transform* child : motor.container->transform().children()) {
        if (child->gameObject().name != "Image(Clone)") continue;
        Transform* slot = child->Find("Trace Slot");
        Transform* trace = slot ? slot->Find("Trace") : nullptr;
        // A row without a trace is kept as null, so positions still line up with shouldCastList
        // and the check below names the missing one as a failure.
        traces.push_back(trace ? &trace->gameObject() : nullptr);
    }
    ASSERT_EQ(traces.size(), motor.shouldCastList.size());
    std::vector<engine::SpritePtr> first;
    for (size_t i = 0; i < traces.size(); ++i) {
        ASSERT_NE(traces[i], nullptr);
        const std::string& gesture = motor.shouldCastList[i]->GestureName();
        const auto& frames = Arcwyn::UI::GestureTraceFrames(gesture);
        ASSERT_EQ(frames.size(), static_cast<size_t>(Arcwyn::UI::GestureTrace::kFrames)) << gesture;
        const engine::SpritePtr shown = traces[i]->GetComponent<Image>()->sprite;
        // Which picture is up depends on the time passed, so any frame of this gesture will do; a
        // frame belonging to another gesture will not.
        EXPECT_NE(std::find(frames.begin(), frames.end(), shown), frames.end()) << gesture;
        first.push_back(shown);
    }
    world.Run(0.5f);
    // Half a second must leave every trace on a different picture from before, so a trace that
    // stands still fails, as would one that had looped back to the same frame.
    for (size_t i = 0; i < traces.size(); ++i) EXPECT_NE(traces[i]->GetComponent<Image>()->sprite, first[i]);
    EXPECT_NE(world.Find("Quick Cast Tip"), nullptr);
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
    // The spell book is hidden by making its canvas fully transparent; the object can still be
    // found by name while the drawing panel is up.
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
    // Two frames are far less than the wait for the first enemy, so an empty handle shows that the
    // restarted tutorial counts from the beginning.
    EXPECT_EQ(world.FindObjectOfType<TrainingMotor>()->e.get(), nullptr);  // a fresh tutorial
    EXPECT_NE(world.Find("TrainingMotor"), nullptr);
    EXPECT_EQ(world.Find("GameOver"), nullptr);
}

// The learning screen on a 6-inch phone held sideways, 16:9 and 20:9: every control it offers
// at least 9 mm high and wide, every text at least 2.5 mm, measured from their rectangles.
TEST_F(RealScenes, TheLearningScreensControlsAreThumbSized) {
    struct Phone {
        int width, height;
    };
    for (const Phone phone : {Phone{1280, 720}, Phone{1600, 720}}) {
        SCOPED_TRACE(std::to_string(phone.width) + "x" + std::to_string(phone.height));
        Screen::SetSize(phone.width, phone.height);
        // Screen diagonal in pixels over 6 inches in millimetres (152.4). At 1280x720 that is
        // about 1469 / 152.4 = 9.6 pixels per mm, so 9 mm needs some 87 pixels; at 1600x720 it is
        // about 11.5, so some 104 pixels.
        const float pixelsPerMm = std::hypot(static_cast<float>(phone.width), static_cast<float>(phone.height)) / (6 * 25.4f);
        auto mm = [&](float pixels) { return pixels / pixelsPerMm; };
        std::vector<std::pair<std::string, Rect>> controls;
        std::vector<std::pair<std::string, float>> texts;
        // Notes the control's rectangle in screen pixels and, if it has a label, the label's font
        // size in canvas units. The two lists are measured differently at the end.
        auto addControl = [&](const std::string& name) {
            GameObject* o = world.Find(name);
            ASSERT_NE(o, nullptr) << name;
            controls.emplace_back(name, ScreenRectOf(*o));
            if (const Text* t = o->GetComponentInChildren<Text>()) texts.emplace_back(name, static_cast<float>(t->fontSize));
        };

        world.LoadSceneNow("skills");
        world.Frames(2);
        // Canvas units are taken for a screen 720 pixels high, so both phones here give a scale of
        // 1.
        const float canvasScale = static_cast<float>(phone.height) / 720;
        for (const char* name : {"Back", "Next", "Record"}) addControl(name);
        Tap("Record");
        Training& training = *world.FindObjectOfType<Training>();
        // Three points make a V, down from x 100 to 300 and up again to 500, standing in for a
        // drawn gesture so that Learn() has a shape to store.
        training.points = {{100, -200, 0}, {300, -400, 0}, {500, -200, 0}};
        training.Learn();  // a row in the list
        world.Frames(1);
        addControl("Row Delete");
        texts.emplace_back("Row Name", static_cast<float>(world.Find("Row Name")->GetComponent<Text>()->fontSize));
        // The drawing panel's buttons come from the Gui's last pass and are not looked up as scene
        // objects, so their rectangles are read from there, after a frame has drawn them.
        for (const Gui::Element& e : Gui::lastPass())
            if (e.kind == Gui::Element::Kind::Button) controls.emplace_back(e.text, e.rect);
        // This size is already in screen pixels; dividing by the scale cancels the multiplication
        // that the final loop applies to every text.
        texts.emplace_back("panel text", static_cast<float>(Training::PanelLayout().fontSize) / canvasScale);

        // Four controls were added by name, so at least three must have come from the panel.
        // Without this, a panel that drew no buttons would pass the size checks unnoticed.
        ASSERT_GE(controls.size(), 7u);
        for (const auto& [name, r] : controls) {
            EXPECT_GE(mm(r.width), 9.0f) << name;
            EXPECT_GE(mm(r.height), 9.0f) << name;
        }
        for (const auto& [name, size] : texts) EXPECT_GE(mm(size * canvasScale), 2.5f) << name;
    }
}
