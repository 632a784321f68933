/*
 * Keeps a Box2D world in step with the engine's rigid bodies and colliders. New components wait in
 * the pending lists until BuildPending makes their Box2D objects; Step then copies transforms to
 * bodies, simulates, and copies the results back. Contacts are only recorded during the simulation
 * and reach the components in DispatchContacts. Box2D objects point back to their components
 * through user data, so RemoveCollider and RemoveBody must run before a component's memory goes.
 */
#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

// Box2D calls this in the middle of its step, while the world is locked against creating or
// destroying bodies. It therefore only notes the pair, as Refs, because either collider may be
// gone by the time DispatchContacts runs.
class PhysicsWorld::ContactListener final : public b2ContactListener {
public:
    explicit ContactListener(std::vector<Contact>& out) : out_(out) {}
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!a || !b) return;
        const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
        out_.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), trigger});
    }

private:
    std::vector<Contact>& out_;
};

PhysicsWorld& PhysicsWorld::Of(World& world) { return world.System<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2{0.0f, -9.81f})), listener_(std::make_unique<ContactListener>(contacts_)) {
    world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // The Box2D objects go with world_, so components that are still alive must not keep pointers
    // to them.
    for (auto& r : bodies_)
        if (r) r->body_ = nullptr;
    for (auto& c : colliders_)
        if (c) { c->fixture_ = nullptr; c->ownBody_ = nullptr; }
    world_->SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const {
    const b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vec2 g) { world_->SetGravity({g.x, g.y}); }

size_t PhysicsWorld::bodyCount() const { return static_cast<size_t>(world_->GetBodyCount()); }

// Nothing is built yet, so settings changed before the next BuildPending still count.
void PhysicsWorld::Enlist(Rigidbody2D& body) { pendingBodies_.push_back(Ref<Rigidbody2D>(&body)); }

void PhysicsWorld::Enlist(Collider2D& collider) { pendingColliders_.push_back(Ref<Collider2D>(&collider)); }

static float ZAngleRadians(const Transform& t) { return t.eulerAngles().z * kDeg2Rad; }

static b2BodyType NativeType(BodyType t) {
    switch (t) {
        case BodyType::Static: return b2_staticBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Dynamic: return b2_dynamicBody;
    }
    return b2_dynamicBody;
}

// Replaces the mass Box2D derives from fixture density, which is why AttachCollider calls it after
// CreateFixture. The floor matters because Box2D turns a mass of zero or less into 1. The inertia
// is a fixed share of the mass: mass 2 gives 0.1.
static void ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body();
    if (!b || rb.bodyType != BodyType::Dynamic) return;
    b2MassData md;
    md.mass = std::max(0.0001f, rb.mass);
    md.center = {0, 0};
    md.I = md.mass * 0.05f;
    b->SetMassData(&md);
    b->SetFixedRotation(rb.freezeRotation);
}

// Bodies come first, because AttachCollider can only use a body that exists. Each list is swapped
// into a local batch, so whatever is queued during the work goes to the member list and does not
// disturb the loop.
void PhysicsWorld::BuildPending() {
    if (!pendingBodies_.empty()) {
        std::vector<Ref<Rigidbody2D>> batch;
        batch.swap(pendingBodies_);
        for (auto& ref : batch) {
            Rigidbody2D* rb = ref.get();
            // Skips a body destroyed while waiting, or one enlisted twice.
            if (!rb || rb->body_) continue;
            const Transform& t = rb->transform();
            b2BodyDef def;
            def.type = NativeType(rb->bodyType);
            def.position = {t.position().x, t.position().y};
            def.angle = ZAngleRadians(t);
            def.linearDamping = rb->linearDrag;
            def.gravityScale = rb->gravityScale;
            def.fixedRotation = rb->freezeRotation;
            def.bullet = false;
            def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
            rb->body_ = world_->CreateBody(&def);
            // Records the starting pose, so that the next SyncTransformsToBodies does not take it
            // for a move.
            rb->lastPosition_ = t.position();
            rb->lastAngle_ = def.angle;
            bodies_.push_back(ref);
            // Colliders that stood alone so far now ride on this body.
            for (Collider2D* c : rb->gameObject().GetComponentsInChildren<Collider2D>(true)) {
                // Having its own static body marks a collider as standing alone. Queued again
                // here, it is attached further down in this same call, to the nearest body above
                // it.
                if (c->fixture_ && c->ownBody_) {
                    RemoveCollider(*c);
                    pendingColliders_.push_back(Ref<Collider2D>(c));
                }
            }
        }
    }
    if (!pendingColliders_.empty()) {
        std::vector<Ref<Collider2D>> batch;
        batch.swap(pendingColliders_);
        for (auto& ref : batch)
            if (Collider2D* c = ref.get(); c && !c->fixture_) AttachCollider(*c);
    }
}

// Makes the fixture, either on the nearest rigid body or on a static body of the collider's own.
// Scale, size, offset and isTrigger are read at this point and become part of the fixture.
void PhysicsWorld::AttachCollider(Collider2D& c) {
    Rigidbody2D* rb = c.gameObject().GetComponentInParent<Rigidbody2D>();
    if (rb && !rb->body_) {
        // The body is still waiting to be built; the collider waits with it.
        pendingColliders_.push_back(Ref<Collider2D>(&c));
        return;
    }
    const Transform& t = c.transform();
    const Vec3 s = t.lossyScale();
    const Vec2 scale{s.x, s.y};
    b2Body* body = nullptr;
    Vec2 center{};
    if (rb) {
        body = rb->body_;
        // A Box2D body has a position and an angle but no scale, so the local point is scaled back
        // up. Without rotation, a body at x = 10 with scale 2 and a collider at x = 14 give local
        // 2, times 2 = 4; an offset of 0.5 at collider scale 2 adds 1, so the center is 5.
        const Vec3 local = rb->transform().InverseTransformPoint(t.position());
        const Vec3 rs = rb->transform().lossyScale();
        center = Vec2{local.x * rs.x, local.y * rs.y} + Vec2{c.offset.x * scale.x, c.offset.y * scale.y};
        c.carrier_ = Ref<Rigidbody2D>(rb);
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = {t.position().x, t.position().y};
        def.angle = ZAngleRadians(t);
        body = world_->CreateBody(&def);
        c.ownBody_ = body;
        center = {c.offset.x * scale.x, c.offset.y * scale.y};
    }
    b2FixtureDef def;
    c.BuildShape(def, center, scale);
    def.isSensor = c.isTrigger;
    def.density = 1.0f;
    def.friction = 0.3f;
    // Read back as a Collider2D by BeginContact and both overlap queries.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.fixture_ = body->CreateFixture(&def);
    if (rb) ApplyMass(*rb);
    colliders_.push_back(Ref<Collider2D>(&c));
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    if (c.fixture_) {
        // A body of its own is destroyed whole and takes the fixture with it. On a shared body
        // only this fixture goes, and if that body is already gone, so is the fixture.
        if (c.ownBody_) {
            world_->DestroyBody(c.ownBody_);
        } else if (Rigidbody2D* rb = c.carrier_.get(); rb && rb->body_) {
            rb->body_->DestroyFixture(c.fixture_);
        }
    }
    c.fixture_ = nullptr;
    c.ownBody_ = nullptr;
    c.carrier_.reset();
    std::erase_if(colliders_, [&](const Ref<Collider2D>& r) { return !r || r.get() == &c; });
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Fixtures die with the body; the colliders forget them.
    for (auto& ref : colliders_)
        if (Collider2D* c = ref.get(); c && c->carrier_.get() == &rb) {
            c->fixture_ = nullptr;
            c->carrier_.reset();
            // A surviving collider is queued again, and AttachCollider decides anew what carries
            // it. One that is about to be destroyed is not.
            if (!c->destroyRequested()) pendingColliders_.push_back(ref);
        }
    world_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
    std::erase_if(bodies_, [&](const Ref<Rigidbody2D>& r) { return !r || r.get() == &rb; });
    // Done after the loop, which walks this list; the colliders just released are recognised by
    // their missing fixture.
    std::erase_if(colliders_, [&](const Ref<Collider2D>& r) { return !r || !r->fixture_; });
}

void PhysicsWorld::SyncTransformsToBodies() {
    for (auto& ref : bodies_) {
        Rigidbody2D* rb = ref.get();
        if (!rb || !rb->body_) continue;
        const bool enabled = rb->isActiveAndEnabled();
        // Box2D neither simulates a disabled body nor lets it collide.
        if (rb->body_->IsEnabled() != enabled) rb->body_->SetEnabled(enabled);
        const Transform& t = rb->transform();
        const Vec3 p = t.position();
        const float angle = ZAngleRadians(t);
        // Compares with the pose of the last sync, so only a move made by other code since then
        // overrides the simulation.
        if (!(p == rb->lastPosition_) || angle != rb->lastAngle_) {
            rb->body_->SetTransform({p.x, p.y}, angle);
            rb->lastPosition_ = p;
            rb->lastAngle_ = angle;
        }
    }
    for (auto& ref : colliders_) {
        Collider2D* c = ref.get();
        // A collider carried by a rigid body moves with it and needs nothing here.
        if (!c || !c->ownBody_) continue;
        const bool enabled = c->isActiveAndEnabled();
        if (c->ownBody_->IsEnabled() != enabled) c->ownBody_->SetEnabled(enabled);
        const Transform& t = c->transform();
        const Vec3 p = t.position();
        // The solver does not move a static body, so its own pose serves as the record of the last
        // sync.
        const b2Vec2 bp = c->ownBody_->GetPosition();
        const float angle = ZAngleRadians(t);
        if (bp.x != p.x || bp.y != p.y || c->ownBody_->GetAngle() != angle)
            c->ownBody_->SetTransform({p.x, p.y}, angle);
    }
}

void PhysicsWorld::SyncBodiesToTransforms() {
    for (auto& ref : bodies_) {
        Rigidbody2D* rb = ref.get();
        if (!rb || !rb->body_ || rb->bodyType == BodyType::Static || !rb->body_->IsEnabled()) continue;
        Transform& t = rb->transform();
        const b2Vec2 bp = rb->body_->GetPosition();
        const Vec3 old = t.position();
        // The simulation is flat, so the depth is kept from the transform.
        t.SetPosition({bp.x, bp.y, old.z});
        const float angle = rb->body_->GetAngle();
        if (angle != rb->lastAngle_) {
            Vec3 e = t.eulerAngles();
            e.z = angle * kRad2Deg;
            t.SetEulerAngles(e);
        }
        // Both values are read back from the transform, not from the body. Converting the angle to
        // degrees and back can round, and the next SyncTransformsToBodies would take the
        // difference for a move.
        rb->lastPosition_ = t.position();
        rb->lastAngle_ = ZAngleRadians(t);
    }
}

// The order matters: new objects must exist and moved transforms must be applied before the
// simulation, and its results are copied out afterwards. Contacts stay in contacts_ until
// DispatchContacts is called.
void PhysicsWorld::Step(float seconds) {
    BuildPending();
    SyncTransformsToBodies();
    world_->Step(seconds, 8, 3);
    SyncBodiesToTransforms();
}

// Tells both sides of each recorded contact about the other. Handlers may destroy objects or add
// components, so the code works on copies of the lists and looks through the Refs again before
// each call.
void PhysicsWorld::DispatchContacts() {
    std::vector<Contact> batch;
    batch.swap(contacts_);
    auto deliver = [](Collider2D& self, Collider2D& other, bool trigger) {
        if (self.destroyRequested()) return;
        std::vector<Ref<Component>> receivers;
        for (const auto& comp : self.gameObject().components()) receivers.emplace_back(comp.get());
        for (auto& r : receivers) {
            Component* comp = r.get();
            if (!comp || !comp->isActiveAndEnabled() || self.gameObject().destroyRequested()) continue;
            if (trigger) comp->OnTriggerEnter(other);
            else comp->OnCollisionEnter(other);
        }
    };
    for (auto& contact : batch) {
        Collider2D* a = contact.a.get();
        Collider2D* b = contact.b.get();
        if (!a || !b) continue;
        deliver(*a, *b, contact.trigger);
        // Both are looked up again, because the first delivery may have destroyed either one.
        if ((b = contact.b.get()) && (a = contact.a.get())) deliver(*b, *a, contact.trigger);
    }
}

// Finds the active colliders on the masked layers that touch the circle, triggers included.
// Pending objects and moved transforms are brought in first, so the answer does not lag behind
// until the next Step.
std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, int layerMask) {
    BuildPending();
    SyncTransformsToBodies();
    struct Query final : b2QueryCallback {
        std::vector<b2Fixture*> hits;
        bool ReportFixture(b2Fixture* f) override { hits.push_back(f); return true; }
    } query;
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    // This only gathers candidates by bounding box. For radius 1 around the origin the box holds
    // (0.9, 0.9), which is about 1.27 away, so the exact test below is still needed.
    world_->QueryAABB(&query, box);
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at;
    at.Set({center.x, center.y}, 0.0f);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : query.hits) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        // The body can be enabled while this collider is not, so the collider is asked as well.
        if (!c || !c->isActiveAndEnabled()) continue;
        // Each layer is one bit of the mask: layer 3 passes when the mask contains 8, and a mask
        // of 0 lets nothing through.
        if (!((1 << c->gameObject().layer) & layerMask)) continue;
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            if (b2TestOverlap(&circle, 0, f->GetShape(), child, at, f->GetBody()->GetTransform())) {
                out.push_back(c);
                // One overlapping part is enough; going on could list the collider twice.
                break;
            }
        }
    }
    return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point, int layerMask) {
    BuildPending();
    SyncTransformsToBodies();
    struct Query final : b2QueryCallback {
        std::vector<b2Fixture*> hits;
        bool ReportFixture(b2Fixture* f) override { hits.push_back(f); return true; }
    } query;
    b2AABB box;
    // The tiny box only finds candidates; TestPoint decides, so a collider that lies 0.0005 away
    // is not reported.
    box.lowerBound = {point.x - 0.001f, point.y - 0.001f};
    box.upperBound = {point.x + 0.001f, point.y + 0.001f};
    world_->QueryAABB(&query, box);
    std::vector<Collider2D*> out;
    for (b2Fixture* f : query.hits) {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (c && c->isActiveAndEnabled() && ((1 << c->gameObject().layer) & layerMask) && f->TestPoint({point.x, point.y}))
            out.push_back(c);
    }
    return out;
}

}  // namespace engine
