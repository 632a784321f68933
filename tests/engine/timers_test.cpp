/*
 * Checks named timers, coroutine routines and broadcast messages against game time. `Clocked` is
 * the probe: a test attaches it, schedules calls or starts routines, runs the world for a while,
 * then reads the times and counts it recorded. Tests of exact timing use 1 ms frames, while the
 * drift tests use coarse 1/60 s frames, where rounding to a frame would show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "tests/support/test_support.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Clocked : ComponentT<Clocked> {
    std::vector<std::pair<std::string, float>> calls;
    // Timers find methods by string, so each method a test schedules is bound here under the name
    // it passes to `Invoke` or `InvokeRepeating`.
    Clocked() {
        BindMethod("A", &Clocked::A);
        BindMethod("B", &Clocked::B);
        BindMethod("C", &Clocked::C);
        BindMethod("Tick", &Clocked::Tick);
        BindMethod("Clear", &Clocked::Clear);
    }
    void A() { calls.emplace_back("A", Time::time()); }
    void B() { calls.emplace_back("B", Time::time()); }
    void C() { calls.emplace_back("C", Time::time()); }
    // Points at a counter owned by the test, so it can still be read after this component is
    // freed. Null, the default, turns counting off.
    int* sightings = nullptr;  // counted by Tick and the routines when set
    void Seen() const {
        if (sightings) ++*sightings;
    }
    void Tick() {
        calls.emplace_back("Tick", Time::time());
        Seen();
    }
    void Clear() {
        calls.emplace_back("Clear", Time::time());
        // Cancels by name from inside the very call being run, so the timer code must bear its
        // list changing at that moment.
        CancelInvoke("Clear");
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> n;
        for (auto& c : calls) n.push_back(c.first);
        return n;
    }

    std::vector<float> stamps;
    // `waits` is taken by value so the coroutine frame owns it. Callers pass temporaries that are
    // gone before the first wait ends, and a reference would dangle.
    Routine Sequence(std::vector<float> waits) {
        for (float w : waits) {
            co_await WaitForSeconds{w};
            stamps.push_back(Time::time());
            Seen();
        }
    }
    int frames = 0;
    Routine EveryFrame() {
        // Has no end of its own: it stops only when the engine drops it, on deactivation or
        // destruction. `frames` goes up before the wait, so starting it already counts one.
        for (;;) {
            ++frames;
            Seen();
            co_await NextFrame{};
        }
    }
};

constexpr float kFrame = 0.001f;  // fine frames so timing is read to the millisecond

TEST(Timers, InvokeRunsOnceAfterItsDelayInGameTime) {
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Clocked>();
    c->Invoke("A", 0.5f);
    w.Run(0.49f, kFrame);
    EXPECT_TRUE(c->calls.empty());
    w.Run(0.02f, kFrame);
    ASSERT_EQ(c->calls.size(), 1u);
    // The call falls on a frame near its due time, so the tolerance is one and a half 1 ms frames.
    EXPECT_NEAR(c->calls[0].second, 0.5f, 0.0015f);
    w.Run(1.0f, kFrame);
    EXPECT_EQ(c->calls.size(), 1u);
}

TEST(Timers, RepeatingInvocationKeepsItsPaceWithoutDrift) {
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Clocked>();
    c->InvokeRepeating("Tick", 0.0f, 1.0f);
    w.Run(3.5f, 1.0f / 60.0f);
    ASSERT_EQ(c->calls.size(), 4u);  // 0, 1, 2, 3
    // The tolerance is one frame for each call and does not grow with `i`, so lateness may not add
    // up.
    for (size_t i = 0; i < c->calls.size(); ++i) EXPECT_NEAR(c->calls[i].second, static_cast<float>(i), 1.0f / 60.0f);
}

TEST(Timers, CancelByNameLeavesTheOthers) {
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Clocked>();
    c->Invoke("A", 0.25f);
    c->Invoke("B", 0.3f);
    c->InvokeRepeating("C", 0.1f, 0.1f);
    c->Invoke("B", 0.4f);
    // Two calls of B are pending, due at 0.3 and 0.4, and one cancel must remove both.
    c->CancelInvoke("B");
    EXPECT_TRUE(c->IsInvoking("A"));
    EXPECT_FALSE(c->IsInvoking("B"));
    // C runs at 0.1 and 0.2 and is cancelled before 0.3; A, due at 0.25, follows in the next run.
    // Hence C, C, A.
    w.Run(0.21f, kFrame);
    c->CancelInvoke("C");
    w.Run(1.0f, kFrame);
    EXPECT_EQ(c->Names(), (std::vector<std::string>{"C", "C", "A"}));
}

TEST(Timers, AnInvokedMethodMayCancelItsOwnPendingCalls) {
    // A burst of timed calls cleared by the first one that runs.
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Clocked>();
    c->Invoke("Clear", 2.0f);
    w.Run(1.5f, kFrame);
    // Filed at 1.5 s, so due at 3.5 s. The first call at 2 s cancels it, and the run goes on to
    // 4.5 s, where a missed cancel would have shown.
    c->Invoke("Clear", 2.0f);
    w.Run(3.0f, kFrame);
    ASSERT_EQ(c->calls.size(), 1u);
    EXPECT_NEAR(c->calls[0].second, 2.0f, 0.0015f);
}

TEST(Timers, TimeScaleZeroHoldsTimersAndRoutines) {
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Clocked>();
    c->Invoke("A", 0.1f);
    c->StartRoutine(c->Sequence({0.1f}));
    Time::SetTimeScale(0.0f);
    w.Run(1.0f);
    EXPECT_TRUE(c->calls.empty());
    EXPECT_TRUE(c->stamps.empty());
    Time::SetTimeScale(1.0f);
    w.Run(0.2f);
    EXPECT_EQ(c->calls.size(), 1u);
    EXPECT_EQ(c->stamps.size(), 1u);
}

TEST(Routines, OverlappingRoutinesFollowScaledTimeExactly) {
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Clocked>();
    c->StartRoutine(c->Sequence({0.31f, 0.21f, 0.21f}));
    w.Run(0.1f, kFrame);
    c->StartRoutine(c->Sequence({0.5f}));
    w.Run(1.0f, kFrame);
    ASSERT_EQ(c->stamps.size(), 4u);
    // The first routine wakes at 0.31, 0.31 + 0.21 = 0.52 and 0.73. The second starts at 0.1 and
    // wakes at 0.6, so its stamp lands third.
    EXPECT_NEAR(c->stamps[0], 0.31f, 0.0015f);
    EXPECT_NEAR(c->stamps[1], 0.52f, 0.0015f);
    EXPECT_NEAR(c->stamps[2], 0.6f, 0.0015f);  // the second routine
    EXPECT_NEAR(c->stamps[3], 0.73f, 0.0015f);
}

TEST(Routines, ChainedWaitsDoNotDriftWithCoarseFrames) {
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Clocked>();
    // Each wait is 31.86 frames long. Rounded up to 32 frames every time, ten would end at 5.333
    // s, 0.023 s late and outside the one-frame tolerance. A wait must therefore count from when
    // the last one was due, not from the frame that resumed it.
    c->StartRoutine(c->Sequence(std::vector<float>(10, 0.531f)));
    w.Run(6.0f, 1.0f / 60.0f);
    ASSERT_EQ(c->stamps.size(), 10u);
    EXPECT_NEAR(c->stamps[9], 5.31f, 1.0f / 60.0f);
}

TEST(Routines, NextFrameResumesOncePerFrame) {
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Clocked>();
    c->StartRoutine(c->EveryFrame());
    EXPECT_EQ(c->frames, 1) << "a routine runs at once up to its first wait";
    w.Frames(5);
    EXPECT_EQ(c->frames, 6);
}

TEST(Routines, TimersAndRoutinesDieWithTheirObject) {
    TestWorld w;
    GameObject* o = w.CreateObject("o");
    auto* c = o->AddComponent<Clocked>();
    int outside = 0;  // outlives the component: whatever still ran after its death would count here
    c->sightings = &outside;
    c->InvokeRepeating("Tick", 0.0f, 0.01f);
    c->StartRoutine(c->EveryFrame());
    c->StartRoutine(c->Sequence({5.0f}));
    w.Frames(3);
    EXPECT_GT(outside, 3);  // the timer and the frame routine ran
    w.Destroy(o);
    // The object is gone only after this frame, so the count is taken after it and calls made
    // during it do no harm.
    w.Frames(1);
    EXPECT_EQ(w.Find("o"), nullptr);
    const int atDeath = outside;
    // Nothing may touch the freed component now (the sanitizer build would also catch it),
    // and the 5 s wait never ends.
    w.Run(6.0f);
    EXPECT_EQ(outside, atDeath);
}

TEST(Routines, DeactivationEndsRoutinesButNotTheObject) {
    TestWorld w;
    GameObject* o = w.CreateObject("o");
    auto* c = o->AddComponent<Clocked>();
    c->StartRoutine(c->EveryFrame());
    w.Frames(2);
    o->SetActive(false);
    w.Frames(3);
    o->SetActive(true);
    w.Frames(3);
    // One count at the start and two from the first frames make 3. The inactive frames add none,
    // and reactivating does not start the routine again.
    EXPECT_EQ(c->frames, 3);
}

TEST(Messages, BroadcastReachesEveryComponentInTheHierarchyThatHasTheMethod) {
    struct Receiver : ComponentT<Receiver> {
        // -1 is never broadcast, so it marks a receiver the message did not reach.
        float got = -1;
        Receiver() { BindMethod("GlobalCooldown", &Receiver::GlobalCooldown); }
        void GlobalCooldown(float v) { got = v; }
    };
    struct Bystander : ComponentT<Bystander> {};
    TestWorld w;
    GameObject* root = w.CreateObject("root");
    GameObject* a = w.CreateObject("a", &root->transform());
    // A grandchild of `root`, so the broadcast has to go deeper than direct children. It also
    // carries a `Bystander`, which binds no method and must simply be passed over.
    GameObject* b = w.CreateObject("b", &a->transform());
    auto* ra = a->AddComponent<Receiver>();
    auto* rb = b->AddComponent<Receiver>();
    b->AddComponent<Bystander>();
    GameObject* other = w.CreateObject("other");
    auto* ro = other->AddComponent<Receiver>();
    root->BroadcastMessage("GlobalCooldown", 1.5f);
    EXPECT_EQ(ra->got, 1.5f);
    EXPECT_EQ(rb->got, 1.5f);
    EXPECT_EQ(ro->got, -1.0f);
}

}  // namespace
