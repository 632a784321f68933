/*
 * Checks the engine's object model: template copies, scene loads, transform composition and
 * lookups. Each test builds its own `TestWorld`, fills it with plain objects or registered scene
 * builders, and reads the outcome back through the same world. `LoadScene` only files a request
 * that a later frame carries out, so those tests step frames between asking and checking, while
 * `LoadSceneNow` takes effect before it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_api.h"
#include "tests/support/test_support.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Holder : ComponentT<Holder> {
    int value = 0;
    std::string label;
    Ref<GameObject> inside;   // points into the same tree
    Ref<GameObject> outside;  // points elsewhere
    int created = 0;
    void OnCreate() override { ++created; }
    // Only `inside` is shown to the visitor, and it is the reference a copy must redirect to its
    // own child. `outside` is not visited and must come through with the target it had.
    void VisitRefs(RefVisitor& v) override { v(inside); }
};

struct Registered : ComponentT<Registered> {
    // Static, so it outlasts the scene and the world that set it. Nothing here clears it, which
    // lets a test ask whether it still counts as live once its object is gone.
    static inline Ref<Registered> Instance;
    void OnCreate() override { Instance = this; }
};

TEST(Templates, CopiesKeepFieldValuesAndGetCloneNames) {
    TestWorld w;
    GameObject* tpl = w.CreateTemplate("Enemy");
    tpl->layer = 10;
    tpl->tag = "Foe";
    auto* h = tpl->AddComponent<Holder>();
    h->value = 42;
    h->label = "orc";
    GameObject* child = w.CreateTemplate("Icon", &tpl->transform());
    h->inside = child;
    GameObject* elsewhere = w.CreateObject("Elsewhere");
    h->outside = elsewhere;
    EXPECT_EQ(h->created, 0) << "templates never run";

    GameObject* copy = w.Instantiate(*tpl, {3, 4, 0}, Quat::Identity());
    EXPECT_EQ(copy->name, "Enemy(Clone)");
    EXPECT_EQ(copy->layer, 10);
    EXPECT_EQ(copy->tag, "Foe");
    auto* ch = copy->GetComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(ch->value, 42);
    EXPECT_EQ(ch->label, "orc");
    // The template's count stayed at 0, so the 1 comes from the copy's own `OnCreate`, run once.
    EXPECT_EQ(ch->created, 1);
    EXPECT_NE(ch->GetInstanceID(), h->GetInstanceID());
    ASSERT_EQ(copy->transform().childCount(), 1);
    EXPECT_EQ(ch->inside.get(), &copy->transform().GetChild(0)->gameObject()) << "inner references follow the copy";
    EXPECT_EQ(ch->outside.get(), elsewhere) << "outer references stay";
    EXPECT_EQ(copy->transform().position(), Vec3(3, 4, 0));
    EXPECT_EQ(w.Find("Enemy(Clone)"), copy);
}

TEST(Templates, CopyUnderAParentKeepsLocalLayout) {
    TestWorld w;
    GameObject* tpl = w.CreateTemplate("Row");
    tpl->transform().SetLocalPosition({1, 2, 0});
    GameObject* list = w.CreateObject("List");
    list->transform().SetPosition({10, 0, 0});
    // This overload takes a parent instead of a pose, so the template's local (1, 2, 0) is kept
    // and the list's (10, 0, 0) is added: (11, 2, 0) in the world.
    GameObject* row = w.Instantiate(*tpl, &list->transform());
    EXPECT_EQ(row->transform().parent(), &list->transform());
    EXPECT_EQ(row->transform().position(), Vec3(11, 2, 0));
}

// `a1` must vanish with the scene, while `keeper` is marked to outlive it.
void BuildA(World& w) {
    w.CreateObject("a1")->AddComponent<Registered>();
    GameObject* keeper = w.CreateObject("keeper");
    keeper->DontDestroyOnLoad();
}
void BuildB(World& w) { w.CreateObject("b1"); }

TEST(Scenes, LoadingReplacesTheSceneButKeepsSurvivors) {
    TestWorld w;
    w.RegisterScene("A", BuildA);
    w.RegisterScene("B", BuildB);
    ASSERT_TRUE(w.LoadSceneNow("A"));
    EXPECT_TRUE(Registered::Instance);
    // An unregistered name is refused with false, and the current scene stays as it is.
    EXPECT_FALSE(w.LoadScene("nope"));
    ASSERT_TRUE(w.LoadScene("B"));
    EXPECT_NE(w.Find("a1"), nullptr) << "a load happens at the end of the frame";
    w.Step(0.01f);
    EXPECT_EQ(w.sceneName(), "B");
    EXPECT_EQ(w.Find("a1"), nullptr);
    EXPECT_NE(w.Find("b1"), nullptr);
    EXPECT_NE(w.Find("keeper"), nullptr);
    EXPECT_FALSE(IsLive(Registered::Instance)) << "a static into the old scene reads as not live";
}

// A requested load waits while a gate holds it (the scene's files are not in yet), the old scene
// going on meanwhile; a later request takes its place, and an immediate load ends the wait.
TEST(Scenes, ALoadWaitsAtItsGatesAndALaterRequestTakesItsPlace) {
    TestWorld w;
    w.RegisterScene("A", BuildA);
    w.RegisterScene("B", BuildB);
    // C shares B's builder, so the test tells the two apart by scene name, not by their objects.
    w.RegisterScene("C", BuildB);
    bool bIsIn = false;
    std::vector<std::string> asked;
    w.AddSceneGate([&](const std::string& scene) {
        asked.push_back(scene);
        return scene != "B" || bIsIn;
    });
    // A gate that agrees does not outvote one that refuses: B is still held by the first.
    w.AddSceneGate([](const std::string&) { return true; });
    ASSERT_TRUE(w.LoadSceneNow("A"));
    ASSERT_TRUE(w.LoadScene("B"));
    w.Frames(3);
    EXPECT_EQ(w.sceneName(), "A") << "held while its files are on their way";
    EXPECT_EQ(w.waitingScene(), "B");
    EXPECT_NE(w.Find("a1"), nullptr);
    bIsIn = true;
    w.Frames(1);
    EXPECT_EQ(w.sceneName(), "B");
    EXPECT_EQ(w.waitingScene(), "");
    // Three held frames and the one that lets B in make four questions. A is not in the list
    // because `LoadSceneNow` does not ask the gates.
    EXPECT_EQ(asked, (std::vector<std::string>{"B", "B", "B", "B"})) << "asked once a frame while a load waits";

    bIsIn = false;
    w.LoadSceneNow("A");
    w.LoadScene("B");
    w.Frames(1);
    w.LoadScene("C");  // the player chose another screen meanwhile
    w.Frames(1);
    EXPECT_EQ(w.sceneName(), "C");
    w.LoadScene("B");
    w.Frames(1);
    w.LoadSceneNow("A");  // an immediate load: the waiting one is dropped
    // The gate opens only after the immediate load. Were B still waiting, one of the next two
    // frames would load it and the name would no longer be A.
    bIsIn = true;
    w.Frames(2);
    EXPECT_EQ(w.sceneName(), "A");
}

TEST(Scenes, LoadingResetsAStoppedClock) {
    TestWorld w;
    w.RegisterScene("A", BuildB);
    w.LoadSceneNow("A");
    Time::SetTimeScale(0.0f);
    // Asking for the scene already loaded is still a full load, and it goes through although the
    // time scale is zero.
    w.LoadScene("A");
    w.Step(0.01f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(Transforms, ParentsComposePositionRotationAndScale) {
    TestWorld w;
    GameObject* p = w.CreateObject("p");
    p->transform().SetPosition({1, 0, 0});
    p->transform().SetEulerAngles({0, 0, 90});
    p->transform().SetLocalScale({2, 2, 1});
    GameObject* c = w.CreateObject("c", &p->transform());
    c->transform().SetLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees about z to (0, 2, 0), then
    // moved by the parent to (1, 2, 0). Another order would give another point.
    const Vec3 pos = c->transform().position();
    EXPECT_NEAR(pos.x, 1.0f, 1e-5);
    EXPECT_NEAR(pos.y, 2.0f, 1e-5);
    const Vec3 right = c->transform().right();
    EXPECT_NEAR(right.x, 0.0f, 1e-5);
    EXPECT_NEAR(right.y, 1.0f, 1e-5);
    c->transform().SetParent(nullptr);
    EXPECT_NEAR(c->transform().position().y, 2.0f, 1e-5) << "world position stays by default";
    // Once detached, the child takes over the parent's factor, 1 * 2 = 2, so its size in the world
    // does not change.
    EXPECT_NEAR(c->transform().localScale().x, 2.0f, 1e-5);
}

// One rotation can be written as several Euler triples, so the angles themselves are not compared.
// Both quaternions turn the forward and up axes, and two axes fix a rotation.
TEST(Transforms, EulerAnglesRoundTrip) {
    const Vec3 cases[] = {{0, 90, 0}, {30, 45, 60}, {0, 0, 270}, {10, 200, 5}};
    for (Vec3 e : cases) {
        const Quat q = Quat::Euler(e);
        const Quat back = Quat::Euler(q.EulerAngles());
        const Vec3 f1 = q * Vec3{0, 0, 1}, f2 = back * Vec3{0, 0, 1};
        const Vec3 u1 = q * Vec3{0, 1, 0}, u2 = back * Vec3{0, 1, 0};
        EXPECT_NEAR((f1 - f2).Length(), 0.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
        EXPECT_NEAR((u1 - u2).Length(), 0.0f, 1e-4);
    }
    // 90 degrees about y turns the right axis onto -z.
    const Vec3 r = Quat::Euler(0, 90, 0) * Vec3{1, 0, 0};
    EXPECT_NEAR(r.z, -1.0f, 1e-5);
}

TEST(Lookups, ByNameTagAndComponentType) {
    TestWorld w;
    GameObject* a = w.CreateObject("Player(Clone)");
    a->tag = "Player";
    a->AddComponent<Holder>()->value = 7;
    GameObject* hidden = w.CreateObject("Hidden");
    hidden->AddComponent<Holder>();
    // `Hidden` has a `Holder` too, so being inactive is what keeps it out of the by-type and
    // by-name results below.
    hidden->SetActive(false);
    EXPECT_EQ(Find("Player(Clone)"), a);
    EXPECT_EQ(FindWithTag("Player"), a);
    EXPECT_EQ(FindObjectOfType<Holder>()->value, 7);
    EXPECT_EQ(FindObjectsOfType<Holder>().size(), 1u);
    EXPECT_EQ(Find("Hidden"), nullptr);
}

}  // namespace
