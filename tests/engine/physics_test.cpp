/*
 * Builds small scenes of balls and walls, steps the world and checks where bodies end up, which
 * contacts were reported and what circle queries find. Ball and Wall give each object a
 * ContactLog, which notes the name of the other side, so one contact can be checked from both
 * ends. Movement comes from gravity or from small components that push or steer in OnFixedUpdate.
 * The query tests also change objects between two queries without a step, so the answers must
 * follow the scene as it is at the moment of asking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_api.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/support/test_support.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Keeps names, not pointers, so the log can still be read after the other object has been
// destroyed.
struct ContactLog : ComponentT<ContactLog> {
    std::vector<std::string> triggers, collisions;
    bool destroySelfOnTrigger = false;
    bool destroyOtherOnTrigger = false;
    // The name is noted before anything is destroyed. With both flags in play on the two sides of
    // a contact, the same object can be destroyed twice in one round of callbacks.
    void OnTriggerEnter(Collider2D& other) override {
        triggers.push_back(other.gameObject().name);
        if (destroySelfOnTrigger) world().Destroy(&gameObject());
        if (destroyOtherOnTrigger) world().Destroy(&other.gameObject());
    }
    void OnCollisionEnter(Collider2D& other) override { collisions.push_back(other.gameObject().name); }
};

// Gravity is off and the radius is 0.25, so a ball stays put unless a test pushes it, steers it or
// sets gravityScale afterwards.
GameObject* Ball(TestWorld& w, const std::string& name, Vec3 at, bool trigger) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    auto* c = o->AddComponent<CircleCollider2D>();
    c->radius = 0.25f;
    c->isTrigger = trigger;
    o->AddComponent<ContactLog>();
    return o;
}

// Has a collider but no Rigidbody2D, so it stands still as a static body; the ContactLog still
// lets it report its side of a contact.
GameObject* Wall(TestWorld& w, const std::string& name, Vec3 at, Vec2 size, int layer = 0) {
    GameObject* o = w.CreateObject(name);
    o->layer = layer;
    o->transform().SetPosition(at);
    o->AddComponent<BoxCollider2D>()->size = size;
    o->AddComponent<ContactLog>();
    return o;
}

TEST(Physics, ForcesMoveBodiesAndGravityPulls) {
    TestWorld w;
    GameObject* b = Ball(w, "b", {0, 0, 0}, false);
    auto* rb = b->GetComponent<Rigidbody2D>();
    struct Pusher : ComponentT<Pusher> {
        void OnFixedUpdate() override { gameObject().GetComponent<Rigidbody2D>()->AddForce({10, 0}); }
    };
    b->AddComponent<Pusher>();
    w.Run(1.0f);
    // With a mass of 1, a force of 10 for one second carries the ball about 5 units; the bound of
    // 3 leaves room for the step size and damping.
    EXPECT_GT(b->transform().position().x, 3.0f);
    EXPECT_NEAR(b->transform().position().y, 0.0f, 1e-4);
    rb->gravityScale = 1;
    GameObject* falling = Ball(w, "f", {5, 5, 0}, false);
    falling->GetComponent<Rigidbody2D>()->gravityScale = 1;
    w.Run(0.5f);
    // Under a gravity of 9.81, half a second of free fall covers about 1.2 units, from 5 to
    // roughly 3.8.
    EXPECT_LT(falling->transform().position().y, 4.0f);
}

TEST(Physics, TriggerEnterOncePerEntryOnBothSides) {
    TestWorld w;
    GameObject* shot = Ball(w, "shot", {-3, 0, 0}, true);
    shot->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    GameObject* target = Wall(w, "target", {0, 0, 0}, {1, 1});
    struct Mover : ComponentT<Mover> {
        // Setting the velocity at every fixed step keeps the speed at 4, so in two seconds the
        // shot goes from -3 to about 5, well past the target's far side.
        void OnFixedUpdate() override { gameObject().GetComponent<Rigidbody2D>()->SetVelocity({4, 0}); }
    };
    shot->AddComponent<Mover>();
    w.Run(2.0f);  // passes through and out the other side
    // Comparing the whole list demands exactly one entry: a call repeated at each step of the
    // overlap would make it longer.
    EXPECT_EQ(shot->GetComponent<ContactLog>()->triggers, std::vector<std::string>{"target"});
    EXPECT_EQ(target->GetComponent<ContactLog>()->triggers, std::vector<std::string>{"shot"});
    EXPECT_TRUE(target->GetComponent<ContactLog>()->collisions.empty());
}

TEST(Physics, SolidContactsCallCollisionEnter) {
    TestWorld w;
    GameObject* b = Ball(w, "ball", {0, 2, 0}, false);
    b->GetComponent<Rigidbody2D>()->gravityScale = 1;
    GameObject* ground = Wall(w, "ground", {0, 0, 0}, {10, 1});
    w.Run(1.5f);
    EXPECT_EQ(b->GetComponent<ContactLog>()->collisions, std::vector<std::string>{"ground"});
    EXPECT_EQ(ground->GetComponent<ContactLog>()->collisions, std::vector<std::string>{"ball"});
    // The ground's top is at 0.5 and the ball's radius is 0.25, so its centre should settle near
    // 0.75. Falling through or sinking in deeply would end below 0.6.
    EXPECT_GT(b->transform().position().y, 0.6f) << "it rests on the ground";
}

TEST(Physics, DestroyingInsideAContactHandlerIsSafe) {
    TestWorld w;
    for (int i = 0; i < 5; ++i) {
        // The shots start at x from 0 to 0.2, all inside the target's box, so their contacts begin
        // together and several objects are destroyed during the same step.
        GameObject* s = Ball(w, "shot" + std::to_string(i), {0.05f * i, 0, 0}, true);
        s->GetComponent<ContactLog>()->destroySelfOnTrigger = true;
    }
    GameObject* target = Wall(w, "target", {0, 0, 0}, {2, 2});
    // Each shot is now destroyed from both sides, by its own handler and by the target's, so a
    // second Destroy of the same object must do no harm.
    target->GetComponent<ContactLog>()->destroyOtherOnTrigger = true;
    Ref<GameObject> t(target);
    w.Run(0.2f);
    EXPECT_TRUE(t);
    EXPECT_EQ(w.Find("shot0"), nullptr);
    EXPECT_EQ(PhysicsWorld::Of(w).bodyCount(), 1u) << "only the target's static body is left";
    // Steps once more with the shots gone, so that a contact still pointing at a removed body
    // would be touched here.
    w.Run(0.2f);
}

TEST(Physics, OverlapCircleCountsEveryColliderAndHonoursTheMask) {
    TestWorld w;
    GameObject* two = Wall(w, "two", {1, 0, 0}, {0.5f, 0.5f}, 10);
    two->AddComponent<CircleCollider2D>()->radius = 0.2f;  // a second collider on the same object
    Wall(w, "one", {-1, 0, 0}, {0.5f, 0.5f}, 10);
    Wall(w, "ignored", {0, 1, 0}, {0.5f, 0.5f}, kIgnoreRaycastLayer);
    Wall(w, "far", {10, 0, 0}, {0.5f, 0.5f}, 10);
    auto hits = PhysicsWorld::Of(w).OverlapCircleAll({0, 0}, 2.0f);
    std::vector<std::string> names;
    for (Collider2D* c : hits) names.push_back(c->gameObject().name);
    // The order of the hits is no part of the contract, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    // "two" appears twice because hits are counted by collider, not by object. "ignored" lies
    // within the radius but the default mask leaves its layer out.
    EXPECT_EQ(names, (std::vector<std::string>{"one", "two", "two"}));
    // The mask has one bit for each layer, so 1 << 10 picks layer 10 alone. With every bit set
    // below, "ignored" joins in and makes four, while "far" stays outside the radius.
    auto layer10 = PhysicsWorld::Of(w).OverlapCircleAll({0, 0}, 2.0f, 1 << 10);
    EXPECT_EQ(layer10.size(), 3u);
    auto everything = PhysicsWorld::Of(w).OverlapCircleAll({0, 0}, 2.0f, ~0);
    EXPECT_EQ(everything.size(), 4u);
}

TEST(Physics, CollidersFollowObjectsMovedByScript) {
    TestWorld w;
    GameObject* wall = Wall(w, "wall", {0, 0, 0}, {1, 1}, 10);
    // This step puts the collider into the physics world at its old place, so the queries after
    // the move would find it there if they did not take up the new position first.
    w.Step(0.02f);
    wall->transform().SetPosition({5, 0, 0});
    EXPECT_TRUE(PhysicsWorld::Of(w).OverlapCircleAll({0, 0}, 0.2f).empty());
    EXPECT_EQ(PhysicsWorld::Of(w).OverlapCircleAll({5, 0}, 0.2f).size(), 1u);
}

TEST(Physics, InactiveObjectsLeaveTheWorld) {
    TestWorld w;
    GameObject* wall = Wall(w, "wall", {0, 0, 0}, {1, 1});
    w.Step(0.02f);
    wall->SetActive(false);
    // No step lies between the switch and the query, so the collider has to leave, and later
    // return, in time for the very next question.
    EXPECT_TRUE(PhysicsWorld::Of(w).OverlapCircleAll({0, 0}, 0.2f).empty());
    wall->SetActive(true);
    EXPECT_EQ(PhysicsWorld::Of(w).OverlapCircleAll({0, 0}, 0.2f).size(), 1u);
}

}  // namespace
