// Finding components and asking whether objects are active: the answers the frame relies on
// every step, through the world's lists by type and the kept activeInHierarchy flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_api.h"
#include "tests/support/test_support.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// A second base before the component part, so that a Hurtable is found at an offset of its own.
struct Hurtable {
    virtual ~Hurtable() = default;
    int wounds = 0;
};
struct Marker {
    virtual ~Marker() = default;
    long padding[3] = {};
};

class Foe : public ComponentT<Foe> {
public:
    std::string label;
};
class Goblin : public Marker, public ComponentT<Goblin, Foe>, public Hurtable {};
class Troll : public ComponentT<Troll, Foe>, public Hurtable {};
class Rock : public ComponentT<Rock> {};

std::vector<std::string> Labels(const std::vector<Foe*>& foes) {
    std::vector<std::string> out;
    for (const Foe* f : foes) out.push_back(f->label);
    return out;
}

template <class T>
T* Add(GameObject* o, const std::string& label) {
    T* c = o->AddComponent<T>();
    c->label = label;
    return c;
}

TEST(LookUps, ComponentsAreFoundByEveryTypeTheyAreInCreationOrder) {
    TestWorld w;
    GameObject* a = w.CreateObject("a");
    Goblin* g1 = Add<Goblin>(a, "g1");
    a->AddComponent<Rock>();
    Troll* t1 = Add<Troll>(a, "t1");
    GameObject* b = w.CreateObject("b");
    Add<Goblin>(b, "g2");
    Add<Foe>(b, "f1");
    Add<Troll>(w.CreateObject("c"), "t2");

    EXPECT_EQ(a->GetComponent<Foe>(), g1);
    EXPECT_EQ(a->GetComponent<Troll>(), t1);
    EXPECT_EQ(a->GetComponent<Hurtable>(), static_cast<Hurtable*>(g1)) << "a base beside the component part";
    EXPECT_EQ(&a->GetComponent<Hurtable>()->wounds, &g1->wounds);
    EXPECT_EQ(b->GetComponent<Troll>(), nullptr);
    EXPECT_EQ(a->GetComponents<Hurtable>().size(), 2u);

    EXPECT_EQ(Labels(w.FindObjectsOfType<Foe>()), (std::vector<std::string>{"g1", "t1", "g2", "f1", "t2"}));
    EXPECT_EQ(w.FindObjectOfType<Troll>(), t1);
    EXPECT_EQ(w.FindObjectsOfType<Rock>().size(), 1u);

    // Destroyed, disabled or inactive components drop out; new ones come in at the end; a
    // compaction of the world's list (many destroyed) keeps the order.
    w.Destroy(g1);
    w.FindObjectOfType<Foe>()->enabled = false;  // t1
    b->SetActive(false);
    w.Step(0.01f);
    EXPECT_EQ(Labels(w.FindObjectsOfType<Foe>()), (std::vector<std::string>{"t2"}));
    for (int i = 0; i < 200; ++i) w.Destroy(w.CreateObject("rock")->AddComponent<Rock>());
    w.Step(0.01f);
    Add<Goblin>(w.CreateObject("d"), "g3");
    b->SetActive(true);
    t1->enabled = true;
    EXPECT_EQ(Labels(w.FindObjectsOfType<Foe>()), (std::vector<std::string>{"t1", "g2", "f1", "t2", "g3"}));
    EXPECT_EQ(a->GetComponent<Foe>(), t1);
}

TEST(LookUps, ActiveInHierarchyFollowsEveryAncestorThroughMovesAndCopies) {
    TestWorld w;
    GameObject* root = w.CreateObject("root");
    GameObject* mid = w.CreateObject("mid", &root->transform());
    GameObject* leaf = w.CreateObject("leaf", &mid->transform());
    GameObject* other = w.CreateObject("other");
    auto active = [&] {
        return std::vector<bool>{root->activeInHierarchy(), mid->activeInHierarchy(), leaf->activeInHierarchy(),
                                 other->activeInHierarchy()};
    };
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, true}));
    root->SetActive(false);
    EXPECT_EQ(active(), (std::vector<bool>{false, false, false, true}));
    leaf->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, false, true})) << "the leaf stays off by itself";
    leaf->SetActive(true);
    other->SetActive(false);
    mid->transform().SetParent(&other->transform());
    EXPECT_EQ(active(), (std::vector<bool>{true, false, false, false})) << "moved under an inactive parent";
    mid->transform().SetParent(nullptr);
    EXPECT_EQ(active(), (std::vector<bool>{true, true, true, false})) << "a root of its own";

    // A copy takes its original's own flags and its new parent's state.
    GameObject* copyUnderOther = w.Instantiate(*mid, &other->transform());
    EXPECT_FALSE(copyUnderOther->activeInHierarchy());
    EXPECT_TRUE(copyUnderOther->transform().children().front()->gameObject().activeSelf());
    EXPECT_FALSE(copyUnderOther->transform().children().front()->gameObject().activeInHierarchy());
    leaf->SetActive(false);
    GameObject* copy = w.Instantiate(*mid, &root->transform());
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FALSE(copy->transform().children().front()->gameObject().activeInHierarchy());
    other->SetActive(true);
    EXPECT_TRUE(copyUnderOther->transform().children().front()->gameObject().activeInHierarchy());

    // Templates never run, and a copy of an inactive template child is inactive.
    GameObject* tmpl = w.CreateTemplate("tmpl");
    GameObject* part = w.CreateTemplate("part", &tmpl->transform());
    part->SetActive(false);
    GameObject* made = w.Instantiate(*tmpl, Vec3{}, Quat{});
    EXPECT_TRUE(made->activeInHierarchy());
    EXPECT_FALSE(made->transform().children().front()->gameObject().activeInHierarchy());
}

}  // namespace

namespace {

int g_updates = 0;
class Ticker : public ComponentT<Ticker> {
public:
    void OnUpdate() override { ++g_updates; }
};
// Its update comes from its base: it is no type without one.
class LateTicker : public ComponentT<LateTicker, Ticker> {};
class Quiet : public ComponentT<Quiet> {};

TEST(LookUps, TheFramePassesByTypesWithoutAnUpdateOfTheirOwnAndCallsTheRest) {
    TestWorld w;
    GameObject* o = w.CreateObject("o");
    Quiet* quiet = o->AddComponent<Quiet>();
    o->AddComponent<Ticker>();
    o->AddComponent<LateTicker>();
    g_updates = 0;
    w.Frames(3);
    EXPECT_EQ(g_updates, 6);
    EXPECT_TRUE(quiet->LacksHook(Component::kUpdateHook));
    EXPECT_FALSE(o->GetComponent<LateTicker>()->LacksHook(Component::kUpdateHook));
    EXPECT_FALSE(o->GetComponent<Ticker>()->LacksHook(Component::kUpdateHook));
    // A new object of a type seen before is updated as the first was.
    w.CreateObject("p")->AddComponent<LateTicker>();
    w.Frames(2);
    EXPECT_EQ(g_updates, 6 + 2 * 3) << "the new one starts and updates in its first frame";
}

}  // namespace
