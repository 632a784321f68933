/*
 * Checks the order in which the world calls component hooks, and what time scaling, deactivation
 * and destruction do to them. Recorder components append "label:hook" strings to the vector that
 * g_events points to, and the tests compare that list after each step. The fixture sets the
 * pointer before a test and resets it afterwards, so worlds local to a test body are gone before
 * recording stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_api.h"
#include "tests/support/test_support.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Borrowed from the running fixture, and null between tests, when Note drops its events.
std::vector<std::string>* g_events = nullptr;

class Recorder : public ComponentT<Recorder> {
public:
    std::string label = "r";
    void OnCreate() override { Note("create"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnFixedUpdate() override { Note("fixed"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const std::string& what) {
        if (g_events) g_events->push_back(label + ":" + what);
    }
};

// Creates its Recorder during the first update, in the middle of a frame. The flag keeps later
// updates from adding more.
class Spawner : public ComponentT<Spawner> {
public:
    bool spawned = false;
    void OnUpdate() override {
        if (spawned) return;
        spawned = true;
        world().Build([&] { world().CreateObject("late")->AddComponent<Recorder>()->label = "late"; });
    }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> events;
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
};

TEST_F(LifecycleTest, FrameOrderIsCreateStartFixedUpdateThenDestroy) {
    TestWorld w;
    w.Build([&] {
        GameObject* o = w.CreateObject("a");
        o->AddComponent<Recorder>()->label = "a";
    });
    ASSERT_EQ(events, std::vector<std::string>{"a:create"});
    w.Step(0.02f);  // exactly one physics step
    EXPECT_EQ(events, (std::vector<std::string>{"a:create", "a:start", "a:fixed", "a:update"}));
    events.clear();
    Ref<GameObject> a(w.Find("a"));
    w.Destroy(a.get());
    EXPECT_TRUE(a) << "destruction is deferred to the end of the frame";
    EXPECT_EQ(w.Find("a"), nullptr) << "look-ups skip objects marked for destruction";
    // A step of 0.01 s is too short for a physics step, so no "fixed" entry appears. The marked
    // object still gets its update in this frame and is destroyed after it.
    w.Step(0.01f);
    EXPECT_EQ(events, (std::vector<std::string>{"a:update", "a:destroy"}));
    EXPECT_EQ(w.Find("a"), nullptr);
}

TEST_F(LifecycleTest, BuilderFieldsAreSetBeforeCreate) {
    TestWorld w;
    w.Build([&] {
        auto* r = w.CreateObject("a")->AddComponent<Recorder>();
        r->label = "configured";
    });
    // Had the hook run inside AddComponent, the entry would carry the default label "r".
    EXPECT_EQ(events, std::vector<std::string>{"configured:create"});
}

TEST_F(LifecycleTest, ComponentCreatedMidFrameStartsOnTheNextFrame) {
    TestWorld w;
    w.CreateObject("spawner")->AddComponent<Spawner>();
    // Two steps of 0.005 s stay below one physics step, which keeps "fixed" out of the expected
    // lists.
    w.Step(0.005f);
    EXPECT_EQ(events, std::vector<std::string>{"late:create"});
    w.Step(0.005f);
    EXPECT_EQ(events, (std::vector<std::string>{"late:create", "late:start", "late:update"}));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsPhysicsButNotTheFrameStep) {
    TestWorld w;
    w.CreateObject("a")->AddComponent<Recorder>();
    w.time().timeScale = 0.0f;
    // The value -1 cannot come from a frame, so reading 0 later proves that the probe's update
    // ran.
    float seenDelta = -1.0f;
    struct Probe : ComponentT<Probe> {
        float* out = nullptr;
        void OnUpdate() override { *out = Time::deltaTime(); }
    };
    w.CreateObject("p")->AddComponent<Probe>()->out = &seenDelta;
    events.clear();
    w.Frames(10, 0.02f);
    EXPECT_EQ(std::count(events.begin(), events.end(), "r:fixed"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "r:update"), 10);
    EXPECT_EQ(seenDelta, 0.0f);
    EXPECT_EQ(w.time().time, 0.0);
    // Ten frames of 0.02 s make 0.2 s of real time; the bound sits slightly lower to allow for
    // rounding.
    EXPECT_GT(w.time().unscaledTime, 0.19);
}

TEST_F(LifecycleTest, FrameTimeIsCapped) {
    TestWorld w;
    w.Step(5.0f);
    // One step of 5 s advances game time by only 0.1 s.
    EXPECT_FLOAT_EQ(static_cast<float>(w.time().time), 0.1f);
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestruction) {
    TestWorld w;
    GameObject* o = w.CreateObject("a");
    Recorder* r = o->AddComponent<Recorder>();
    Ref<GameObject> objRef(o);
    Ref<Recorder> compRef(r);
    w.Destroy(o);
    EXPECT_TRUE(objRef);
    w.Step(0.01f);
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    // WasSet tells a handle whose target has gone from one that was never given a target.
    EXPECT_TRUE(objRef.WasSet());
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesItsObject) {
    TestWorld w;
    GameObject* o = w.CreateObject("a");
    Recorder* r = o->AddComponent<Recorder>();
    w.Destroy(r);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr) << "a component marked for removal is no longer found";
    w.Step(0.01f);
    EXPECT_NE(w.Find("a"), nullptr);
    EXPECT_TRUE(o->components().empty());
}

TEST_F(LifecycleTest, DelayedDestructionFollowsGameTime) {
    TestWorld w;
    GameObject* o = w.CreateObject("a");
    Ref<GameObject> ref(o);
    w.Destroy(o, 1.0f);
    // The delay is 1 s, so the object is checked at 0.95 s and again at 1.05 s.
    w.Run(0.95f);
    EXPECT_TRUE(ref);
    w.Run(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, InactiveObjectsAreSkippedAndNotFound) {
    TestWorld w;
    GameObject* parent = w.CreateObject("parent");
    GameObject* child = w.CreateObject("child", &parent->transform());
    child->AddComponent<Recorder>()->label = "c";
    // This step gets the start out of the way, so that after the clear only updates can appear.
    w.Step(0.01f);
    events.clear();
    parent->SetActive(false);
    w.Step(0.01f);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(w.Find("child"), nullptr);
    EXPECT_EQ(w.FindIncludingInactive("child"), child);
    parent->SetActive(true);
    w.Step(0.01f);
    // Switching the parent back on resumes updates without a second create or start.
    EXPECT_EQ(events, std::vector<std::string>{"c:update"});
}

}  // namespace
