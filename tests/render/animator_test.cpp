/*
 * Runs an Animator on a scene object through simulated time and checks the sprite shown, the state
 * it is in, the events it fires and the transform it drives. The fixture builds one controller
 * with three states: a looping idle, a short attack reachable from any state, and a walk made of
 * poses. Tests set triggers or call Play, step the world, and then look at the SpriteRenderer, the
 * transform and the Hits component on the same object. Step lengths are chosen so that the checks
 * fall clearly before or after a clip's key times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/animator.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/test_support.h"

using namespace engine;

namespace {

class Hits : public ComponentT<Hits> {
public:
    Hits() {
        // Clip events carry only a method name, so a method can be reached by them only after it
        // is bound here under that same name.
        BindMethod("DealDmg", &Hits::DealDmg);
        BindMethod("Step", &Hits::Step);
    }
    void DealDmg() { ++dealt; }
    void Step(float v) { steps.push_back(v); }
    int dealt = 0;
    std::vector<float> steps;
};

// Every frame has the same size and content, so the tests tell frames apart by pointer.
SpritePtr Frame() { return Sprite::FromImage(Image2D(2, 2)); }

struct AnimatorTest : ::testing::Test {
    testing_support::TestWorld world;
    SpritePtr idle1 = Frame(), idle2 = Frame(), attack1 = Frame();
    GameObject* obj = nullptr;
    Animator* anim = nullptr;
    Hits* hits = nullptr;

    void SetUp() override {
        auto ctl = std::make_shared<AnimatorController>();
        AnimationClip idle;
        idle.frames = {idle1, idle2};
        idle.frameRate = 2;  // 1 s loop
        AnimationClip attack;
        attack.frames = {attack1};
        attack.loop = false;
        // The length is given outright because a single frame says little about it. The event at
        // 0.25 s falls halfway through.
        attack.length = 0.5f;
        attack.events = {{0.25f, "DealDmg", 0}};
        AnimationClip walk;
        // Over one second the pose moves up by 1, turns to 90 degrees about z and doubles the
        // scale in x and y.
        walk.poses = {{0, {0, 0, 0}, 0, {1, 1, 1}}, {1, {0, 1, 0}, 90, {2, 2, 1}}};
        walk.loop = false;
        walk.events = {{0.5f, "Step", 7}};
        ctl->AddState("idle", idle).AddState("attack", attack).AddState("walk", walk);
        ctl->AddAnyStateTransition("attack", "attack");
        ctl->AddExitTransition("attack", "idle");
        ctl->AddTransition("idle", "walk", "walk");
        obj = world.CreateObject("enemy");
        obj->AddComponent<SpriteRenderer>();
        hits = obj->AddComponent<Hits>();
        anim = obj->AddComponent<Animator>();
        anim->controller = ctl;
    }
    SpritePtr Shown() { return obj->GetComponent<SpriteRenderer>()->sprite; }
};

}  // namespace

TEST_F(AnimatorTest, PlaysFramesOfTheDefaultStateInALoop) {
    world.Step(0.1f);
    EXPECT_EQ(anim->currentStateName(), "idle");
    EXPECT_EQ(Shown(), idle1);
    // Now 0.6 s in, past the change of frame at 0.5 s. The next run reaches 1.1 s, which wraps
    // round to 0.1 s and the first frame.
    world.Run(0.5f, 0.05f);
    EXPECT_EQ(Shown(), idle2);
    world.Run(0.5f, 0.05f);
    EXPECT_EQ(Shown(), idle1);
}

TEST_F(AnimatorTest, TriggerMovesStateFiresEventOnceAndExitReturns) {
    world.Step(0.02f);
    anim->SetTrigger("attack");
    EXPECT_TRUE(anim->IsTriggerSet("attack"));
    world.Step(0.02f);
    EXPECT_EQ(anim->currentStateName(), "attack");
    EXPECT_FALSE(anim->IsTriggerSet("attack"));  // used up by the transition
    EXPECT_EQ(Shown(), attack1);
    // Long enough to pass the event at 0.25 s but not the end at 0.5 s. The run after it crosses
    // the end, where the exit transition leads back to idle.
    world.Run(0.4f, 0.02f);
    EXPECT_EQ(hits->dealt, 1);
    world.Run(0.2f, 0.02f);
    EXPECT_EQ(anim->currentStateName(), "idle");
    EXPECT_EQ(hits->dealt, 1);
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingMove) {
    world.Step(0.02f);
    anim->SetTrigger("walk");
    anim->ResetTrigger("walk");
    world.Run(0.2f, 0.02f);
    EXPECT_EQ(anim->currentStateName(), "idle");
    // A trigger with no transition out of the current state waits until one exists.
    anim->SetTrigger("walk");
    anim->SetTrigger("nothing");
    world.Step(0.02f);
    EXPECT_EQ(anim->currentStateName(), "walk");
    EXPECT_TRUE(anim->IsTriggerSet("nothing"));
}

TEST_F(AnimatorTest, PosesTweenOnTopOfWhatGameCodeSets) {
    obj->transform().SetLocalPosition({5, 0, 0});
    anim->Play("walk");
    world.Run(0.5f, 0.05f);
    // The tolerance is a little wider than one step of 0.05 s, in which the pose moves by 0.05.
    EXPECT_NEAR(obj->transform().localPosition().y, 0.5f, 0.06f);
    EXPECT_NEAR(obj->transform().localPosition().x, 5.0f, 1e-4f);
    ASSERT_EQ(hits->steps.size(), 1u);
    EXPECT_EQ(hits->steps[0], 7.0f);
    // Game code moves the object; the pose stays an offset from there.
    obj->transform().SetLocalPosition(obj->transform().localPosition() + Vec3{1, 0, 0});
    // This passes the clip's end at 1 s. Walk neither loops nor has an exit, so its last pose
    // stays.
    world.Run(0.6f, 0.05f);
    EXPECT_NEAR(obj->transform().localPosition().x, 6.0f, 1e-4f);
    EXPECT_NEAR(obj->transform().localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(obj->transform().localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(obj->transform().localEulerAngles().z, 90.0f, 0.01f);
}
