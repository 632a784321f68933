// The map-journey walk, the keyboard unit controller and the strike receiver, driven frame by
// frame with the animator's triggers read (and cleared) after every frame.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "characters/movement/animation_event.h"
#include "characters/movement/player_movement.h"
#include "characters/movement/unit_control.h"
#include "engine/core/float_text.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/presentation.h"
#include "tests/support/test_support.h"

using namespace engine;
using Arcwyn::Characters::PlayerMovement;
using Arcwyn::Characters::UnitControl;

namespace {

// TakeTriggers looks at these names alone, so a trigger that movement code starts to set must be
// added here, or the tests would neither see it nor clear it.
const std::vector<std::string> kAllTriggers = {"run", "idle", "walk", "idle_1", "idle_2", "skill_1", "skill_2",
                                               "hit_1", "hit_2", "death"};

// The triggers set on `a`, which are then cleared for the next frame.
std::set<std::string> TakeTriggers(Animator& a) {
    std::set<std::string> set;
    for (const std::string& t : kAllTriggers)
        if (a.IsTriggerSet(t)) set.insert(t);
    // Resetting happens after the whole set has been read, so what comes back next time was set
    // since this call.
    for (const std::string& t : kAllTriggers) a.ResetTrigger(t);
    return set;
}

struct MovementFixture : ::testing::Test {
    testing_support::TestWorld world;
    Presentation presentation{world};
    LogCapture log;

    // The screen size is fixed because kCorner is worked out from 1280 by 720; another aspect
    // ratio would move the expected corner.
    void SetUp() override {
        Screen::SetSize(1280, 720);
        Camera::CreateMain(world);
    }
    // Scripted input is reached through static calls and so outlives the world. A test may end
    // with a key still down, as the evade test does with D, and the reset keeps it out of the next
    // one.
    void TearDown() override { Input::Reset(); }

    // A character with an animator that has no states, so the triggers stay as the code set them.
    GameObject* Character(Vec3 at) {
        GameObject* o = world.CreateObject("Character");
        o->transform().SetPosition(at);
        o->AddComponent<Animator>();
        return o;
    }
};

// How far one smoothing step from rest moves toward a target `ahead` units away in a 1/60 s frame.
float StepToward(float ahead, float smoothTime) {
    // The velocity starts at zero on every call, so this is the first step of a smoothed move.
    // Tests compare frame after frame of a long walk with it, which holds only while the walker
    // carries no speed over between frames.
    Vec3 velocity{};
    return SmoothDamp({0, 0, 0}, {ahead, 0, 0}, velocity, smoothTime, 1.0f / 60.0f).x;
}

// The bottom-right corner of a 1280×720 screen under a camera of half-height 5.
const Vec2 kCorner{5.0f * 1280.0f / 720.0f, -5.0f};

// Adding the component must not start the walk: without StartRun there is no movement, trigger,
// log line or event.
TEST_F(MovementFixture, AWalkNeverStartedStaysPutSilently) {
    GameObject* o = Character({-6, -4, 0});
    auto* move = o->AddComponent<PlayerMovement>();
    int raised = 0;
    move->OnMapRight.Subscribe([&] { ++raised; });
    world.Frames(1);
    // The first frame is left out of the check, so start-up output does not count as walking
    // output.
    log.Clear();
    for (int i = 0; i < 30; ++i) {
        world.Frames(1);
        EXPECT_TRUE(TakeTriggers(*o->GetComponent<Animator>()).empty());
    }
    EXPECT_EQ(o->transform().position(), (Vec3{-6, -4, 0}));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(raised, 0);
}

// Follows one walk from start to arrival, checking position, log and triggers in each frame, then
// checks that the walker rests and can be started again.
TEST_F(MovementFixture, AWalkGoesRightInSmallStepsLogsItsDistanceAndArrivesOnce) {
    GameObject* o = Character({-6, -4, 0});
    // The character begins mirrored and unevenly scaled, so the walk has to flip x to 1.5 while
    // leaving its size and the other axes alone.
    o->transform().SetLocalScale({-1.5f, 1.2f, 1});
    auto* move = o->AddComponent<PlayerMovement>();
    auto* animator = o->GetComponent<Animator>();
    int raised = 0;
    move->OnMapRight.Subscribe([&] { ++raised; });
    world.Frames(1);
    // The right edge is 5 × 1280 / 720, about 8.89, and the bottom is -5. The target is read after
    // one frame, once the component has had a chance to work it out.
    EXPECT_NEAR(move->mapRight.x, kCorner.x, 1e-4f);
    EXPECT_NEAR(move->mapRight.y, kCorner.y, 1e-4f);

    move->StartRun();
    int frames = 0;
    // Arrival shows as horizontal falling to 0. The cap of 400 frames ends the loop if the walker
    // never gets there.
    while (move->horizontal != 0 && frames < 400) {
        const float before = o->transform().position().x;
        log.Clear();
        world.Frames(1);
        ++frames;
        const Vec3 now = o->transform().position();
        const float step = now.x - before;
        // The arriving frame takes a full step too, so the same length is expected in every pass.
        EXPECT_NEAR(step, StepToward(0.1f, 0.01f), 1e-4f);
        EXPECT_FLOAT_EQ(now.y, -4.0f);
        const std::set<std::string> triggers = TakeTriggers(*animator);
        // The distance is taken after the step and in the plane, without z. The logged number must
        // match it, so the walker has to measure from its new position, not the old one.
        const float distance = (now.XY() - move->mapRight).Length();
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0], engine::FormatFloat(distance));
        if (move->horizontal != 0) {
            EXPECT_GE(distance, PlayerMovement::kArrivalDistance);
            EXPECT_EQ(triggers, (std::set<std::string>{"run"}));
            EXPECT_EQ(raised, 0);
        } else {
            EXPECT_LT(distance, PlayerMovement::kArrivalDistance);
            EXPECT_EQ(triggers, (std::set<std::string>{"idle"}));  // "run" was reset on arrival
        }
    }
    EXPECT_EQ(raised, 1);
    EXPECT_GT(frames, 130);  // about 11.5 units at three quarters of a tenth a frame
    EXPECT_EQ(o->transform().localScale(), (Vec3{1.5f, 1.2f, 1}));  // faces right, y and z kept

    const Vec3 arrived = o->transform().position();
    world.Frames(10);
    EXPECT_EQ(o->transform().position(), arrived);
    EXPECT_EQ(raised, 1);

    // A new run from within reach arrives in its first frame and announces it again.
    move->StartRun();
    // The walker already stands inside the arrival distance, so a single frame is enough to stop
    // it and raise the event a second time.
    world.Frames(1);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(move->horizontal, 0);
}

// The start is 2 units left of and 1 above the corner, about 2.24 away, which is already within
// reach. StartRun also comes before the component's first frame here, so nothing done in that
// frame may cancel the run.
TEST_F(MovementFixture, StartingWithinReachArrivesInTheFirstMovingFrame) {
    GameObject* o = Character({kCorner.x - 2.0f, kCorner.y + 1.0f, 0});
    auto* move = o->AddComponent<PlayerMovement>();
    int raised = 0;
    move->OnMapRight.Subscribe([&] { ++raised; });
    move->StartRun();
    world.Frames(1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(move->horizontal, 0);
    EXPECT_EQ(TakeTriggers(*o->GetComponent<Animator>()), (std::set<std::string>{"idle"}));
}

TEST_F(MovementFixture, MovingLeftTurnsTheCharacterAndStepsBack) {
    GameObject* o = Character({0, 0, 0});
    auto* move = o->AddComponent<PlayerMovement>();
    world.Frames(1);
    // Setting horizontal directly takes the place of StartRun and gives the leftward direction.
    // Three frames then make three equal steps from rest.
    move->horizontal = -1;
    world.Frames(3);
    EXPECT_NEAR(o->transform().position().x, -3 * StepToward(0.1f, 0.01f), 1e-4f);
    EXPECT_LT(o->transform().localScale().x, 0.0f);
}

struct UnitControlFixture : MovementFixture {
    GameObject* unit = nullptr;
    UnitControl* control = nullptr;
    Animator* animator = nullptr;
    void SetUp() override {
        MovementFixture::SetUp();
        unit = Character({0, 0, 0});
        control = unit->AddComponent<UnitControl>();
        animator = unit->GetComponent<Animator>();
        world.Frames(1);
        // Whatever the controller sets in its first frame is thrown away, so the tests begin with
        // no trigger pending.
        TakeTriggers(*animator);
    }
    std::set<std::string> Frame() {
        world.Frames(1);
        return TakeTriggers(*animator);
    }
};

TEST_F(UnitControlFixture, HoldingWalksForTwoSecondsThenRunsAndReleaseReturnsToIdle) {
    // The key stays down until a KeyUp is scripted, so this one event covers the whole loop below.
    Input::Script().NextFrame().KeyDown(KeyCode::D);
    int walking = 0, running = 0;
    float x = unit->transform().position().x;
    for (int i = 0; i < 150; ++i) {  // 2.5 s
        const std::set<std::string> t = Frame();
        // The holding time is measured from the controller's own start mark, not from the loop
        // counter, so the expected switch follows the moment it noticed the key.
        const double held = Time::time() - control->walkStartTime;
        ASSERT_EQ(t.size(), 1u) << "frame " << i;
        const float now = unit->transform().position().x;
        // A frame that falls within 0.0001 s of the limit is checked for neither gait, since float
        // rounding could put it on either side.
        if (held > UnitControl::kWalkSeconds + 1e-4) {
            EXPECT_EQ(*t.begin(), "run") << held;
            EXPECT_NEAR(now - x, StepToward(0.1f, 0.03f), 1e-4f);
            ++running;
        } else if (held < UnitControl::kWalkSeconds - 1e-4) {
            EXPECT_EQ(*t.begin(), "walk") << held;
            EXPECT_NEAR(now - x, StepToward(0.1f, 0.05f), 1e-4f);
            ++walking;
        }
        x = now;
    }
    // At 60 frames a second, 2 s of walking is about 120 frames and the remaining half second
    // about 30. Both bounds leave two frames of slack for the edges.
    EXPECT_GE(walking, 118);
    EXPECT_GE(running, 28);
    EXPECT_GT(unit->transform().localScale().x, 0.0f);

    Input::Script().NextFrame().KeyUp(KeyCode::D);
    EXPECT_EQ(Frame(), (std::set<std::string>{"idle_1"}));
    // The start mark goes back to zero on release, so the next press gets its own two seconds of
    // walking instead of running at once.
    EXPECT_EQ(control->walkStartTime, 0.0f);
    EXPECT_TRUE(Frame().empty());  // standing

    // The next press walks again, the other way.
    Input::Script().NextFrame().KeyDown(KeyCode::LeftArrow);
    EXPECT_EQ(Frame(), (std::set<std::string>{"walk"}));
    EXPECT_LT(unit->transform().localScale().x, 0.0f);
    EXPECT_LT(unit->transform().position().x, x);
}

TEST_F(UnitControlFixture, SkillKeysSetTheirTriggersAndOtherKeysNothing) {
    struct Case {
        KeyCode key;
        std::set<std::string> triggers;
    };
    const Case cases[] = {{KeyCode::H, {"skill_1"}}, {KeyCode::J, {"skill_2"}}, {KeyCode::K, {"idle_2"}},
                          {KeyCode::L, {}}, {KeyCode::Space, {}}};
    for (const Case& c : cases) {
        Input::Script().NextFrame().KeyDown(c.key);
        EXPECT_EQ(Frame(), c.triggers) << KeyName(c.key);
        // The release gets a frame of its own and its triggers are dropped, so one key cannot
        // affect the next case.
        Input::Script().NextFrame().KeyUp(c.key);
        Frame();
    }
    // Two keys pressed in the same frame must both count, which a chain of else branches in the
    // controller would break.
    Input::Script().NextFrame().KeyDown(KeyCode::H).KeyDown(KeyCode::K);
    EXPECT_EQ(Frame(), (std::set<std::string>{"skill_1", "idle_2"}));
}

TEST_F(UnitControlFixture, EvadeDoublesTheStepForAFifthOfASecondAfterAFifthOfASecond) {
    control->StartRoutine(control->Evade());
    world.Run(0.1f);
    EXPECT_FALSE(control->isEvade);
    world.Run(0.15f);
    EXPECT_TRUE(control->isEvade);

    Input::Script().NextFrame().KeyDown(KeyCode::D);
    const float before = unit->transform().position().x;
    Frame();
    // The target lies 0.2 ahead instead of 0.1, and the smoothing time is 0.01, shorter than that
    // of walking or running.
    EXPECT_NEAR(unit->transform().position().x - before, StepToward(0.2f, 0.01f), 1e-4f);

    world.Run(0.2f);
    EXPECT_FALSE(control->isEvade);
}

struct StrikeFixture : MovementFixture {};

TEST_F(StrikeFixture, ThreeStrikesHitHitAndKillThenOnlyLog) {
    GameObject* target = Character({3, 0, 0});
    GameObject* attacker = world.CreateObject("Attacker");
    auto* strikes = attacker->AddComponent<Arcwyn::Characters::AnimationEvent>();
    strikes->enemy = target;
    Animator& a = *target->GetComponent<Animator>();

    // The third strike sets the hit and the death trigger together. The fourth sets none, yet it
    // is still logged and counted, which is why atkTimes ends at 4.
    const std::vector<std::set<std::string>> expected = {{"hit_1"}, {"hit_2"}, {"hit_2", "death"}, {}};
    for (size_t i = 0; i < expected.size(); ++i) {
        log.Clear();
        strikes->AttackStart();
        EXPECT_EQ(TakeTriggers(a), expected[i]) << "strike " << i + 1;
        EXPECT_EQ(log.lines(), std::vector<std::string>{"Attack Start"});
    }
    EXPECT_EQ(strikes->atkTimes, 4);

    log.Clear();
    strikes->AttackStartEffectObject();
    EXPECT_EQ(log.lines(), std::vector<std::string>{"Fire Effect Object"});
}

TEST_F(StrikeFixture, StrikesFromTheAttackersClipReachTheTargetAndAGoneTargetOnlyLogs) {
    GameObject* target = Character({3, 0, 0});
    GameObject* attacker = world.CreateObject("Attacker");
    AnimationClip attack;
    attack.length = 0.5f;
    // The clip names the receiver's methods as text, so renaming AttackStart or
    // AttackStartEffectObject there means changing these events too.
    attack.events = {{0.1f, "AttackStart", 0}, {0.2f, "AttackStartEffectObject", 0}};
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("attack", attack);
    attacker->AddComponent<Animator>()->controller = controller;
    auto* strikes = attacker->AddComponent<Arcwyn::Characters::AnimationEvent>();
    strikes->enemy = target;

    // 0.3 s passes both events but stays short of the clip's end at 0.5 s, so each fires once.
    world.Run(0.3f);
    EXPECT_EQ(strikes->atkTimes, 1);
    EXPECT_TRUE(target->GetComponent<Animator>()->IsTriggerSet("hit_1"));
    EXPECT_EQ(log.Count("Fire Effect Object"), 1u);

    world.Destroy(target);
    // The clock reaches 0.8 s, which is 0.3 s into the second loop, so the strike at 0.6 s comes
    // after the target was destroyed. It must still be counted and logged.
    world.Run(0.5f);  // the next loop strikes at nothing
    EXPECT_EQ(strikes->atkTimes, 2);
    EXPECT_EQ(log.Count("Attack Start"), 2u);
}

}  // namespace
