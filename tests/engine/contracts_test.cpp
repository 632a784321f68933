// The engine's contracts: each broken one stops the checking builds with its name and what the
// caller forgot (a death test), and release logs its line and does nothing harmful.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_api.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "tests/support/contract_check.h"
#include "tests/support/test_support.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts both kinds of deferred work, so a test can tell a refused call from one that ran late.
// The constructor binds only "Tick", which is what makes any other name an unbound one for Invoke.
struct Ticker : ComponentT<Ticker> {
    int ticks = 0;
    int routineSteps = 0;
    Ticker() { BindMethod("Tick", &Ticker::Tick); }
    void Tick() { ++ticks; }
    // Never ends by itself, and it counts before its first wait, so a single resume already shows
    // in routineSteps. Calling Count() only makes the routine; the test of inactive components
    // relies on its body not running until it is started.
    Routine Count() {
        for (;;) {
            ++routineSteps;
            co_await NextFrame{};
        }
    }
};

// Steps its own world from inside a frame.
struct Restepper : ComponentT<Restepper> {
    void OnUpdate() override { world().Step(1 / 60.0f); }
};

TEST(Contracts, InvokingAMethodThatWasNeverBound) {
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Ticker>();
    // As a death test the call runs in a forked child, so this process never sees its effects. The
    // checks after it therefore hold in both kinds of build and need no early return.
    EXPECT_CONTRACT_BROKEN(c->Invoke("Nope", 0.0f), "Component::Invoke",
                           "Trying to invoke method Nope which this component does not have");
    w.Frames(2);
    EXPECT_EQ(c->ticks, 0);
    EXPECT_FALSE(c->IsInvoking("Nope"));
}

TEST(Contracts, RepeatingEveryZeroSeconds) {
    TestWorld w;
    auto* c = w.CreateObject("o")->AddComponent<Ticker>();
    EXPECT_CONTRACT_BROKEN(c->InvokeRepeating("Tick", 0.0f, 0.0f), "Component::InvokeRepeating",
                           "InvokeRepeating of Tick every 0 seconds");
    // Where contracts stop, the call took place only in the child process and nothing is repeating
    // here, so the tick count below would be 0.
    if (ContractsStop()) return;
    w.Frames(1);
    EXPECT_GT(c->ticks, 1) << "release repeats at its smallest step, as it always has";
}

TEST(Contracts, StartingARoutineOnAnInactiveComponent) {
    TestWorld w;
    GameObject* o = w.CreateObject("o");
    auto* c = o->AddComponent<Ticker>();
    w.Frames(1);
    o->SetActive(false);
    EXPECT_CONTRACT_BROKEN(c->StartRoutine(c->Count()), "Component::StartRoutine",
                           "a routine cannot start on an inactive component");
    // Switching the object back on and running three frames shows that the refused routine was
    // dropped, not held back until the component is active again.
    o->SetActive(true);
    w.Frames(3);
    EXPECT_EQ(c->routineSteps, 0) << "the routine never ran";
}

TEST(Contracts, ReadingTheClockWithNoWorld) {
    // A world left current by another test would answer the clock and the contract would hold, so
    // this is a precondition and stops the test.
    ASSERT_EQ(World::Current(), nullptr);
    // Starts at -1 so that the 0 expected below can only come from the call itself.
    float read = -1;
    EXPECT_CONTRACT_BROKEN(read = Time::time(), "Time", "the clock was read with no world");
    if (ContractsStop()) return;
    EXPECT_EQ(read, 0.0f);
    EXPECT_EQ(Time::fixedDeltaTime(), TimeState{}.fixedDeltaTime);
    Time::SetTimeScale(0.5f);  // goes nowhere
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(Contracts, SteppingAWorldFromInsideItsOwnFrame) {
    TestWorld w;
    w.CreateObject("o")->AddComponent<Restepper>();
    EXPECT_CONTRACT_BROKEN(w.Frames(1), "World::Step", "a frame was asked for inside a frame; it is not stepped");
    if (ContractsStop()) return;
    // The outer frame counts once. Had the inner Step gone ahead, its own OnUpdate would have
    // asked for yet another frame, and so on without end.
    EXPECT_EQ(w.time().frameCount, 1u) << "the inner frame was not stepped";
}

TEST(Contracts, ParentingAnObjectUnderItself) {
    TestWorld w;
    GameObject* top = w.CreateObject("Top");
    GameObject* child = w.CreateObject("Child", &top->transform());
    // Accepting this would close a ring, Top under Child under Top, and a walk up the parents
    // would never finish. The second call below is the shortest such ring, an object under itself.
    EXPECT_CONTRACT_BROKEN(top->transform().SetParent(&child->transform()), "Transform::SetParent",
                           "cannot make Top a child of itself or of its own descendant Child");
    EXPECT_CONTRACT_BROKEN(top->transform().SetParent(&top->transform()), "Transform::SetParent",
                           "cannot make Top a child of itself or of its own descendant Top");
    // A refused call must leave both links as they were, with no half-made move where one side has
    // changed and the other has not.
    EXPECT_EQ(top->transform().parent(), nullptr);
    EXPECT_EQ(child->transform().parent(), &top->transform());
}

TEST(Contracts, KeepingAChildAcrossSceneLoads) {
    TestWorld w;
    w.RegisterScene("a", [](World& world) {
        GameObject* top = world.CreateObject("Top");
        world.CreateObject("Child", &top->transform());
    });
    w.LoadSceneNow("a");
    GameObject* child = w.Find("Child");
    EXPECT_CONTRACT_BROKEN(child->DontDestroyOnLoad(), "GameObject::DontDestroyOnLoad",
                           "Child is no root object and cannot outlive its scene");
    EXPECT_FALSE(child->survivesLoads());
}

// Both worlds are held by pointer so that the older can be ended first, against the order of their
// making. If contracts stop, the early return destroys the locals in reverse, second and then
// first, which is the proper order.
TEST(Contracts, EndingAWorldWhileALaterOneIsCurrent) {
    auto first = std::make_unique<TestWorld>();
    auto second = std::make_unique<TestWorld>();
    EXPECT_CONTRACT_BROKEN(first.reset(), "World::~World", "a world ended while another was current");
    if (ContractsStop()) return;
    EXPECT_EQ(World::Current(), second.get());
    second.reset();
    // Without the skip, ending the second world would make the already destroyed first one current
    // again.
    EXPECT_EQ(World::Current(), nullptr) << "the chain of current worlds skips the one that went";
}

}  // namespace
