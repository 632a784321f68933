#pragma once
// One Box2D world per scene, stepped at the fixed step. Contacts that begin during a step are
// collected and dispatched after it (OnTriggerEnter / OnCollisionEnter on both objects), so
// handlers may destroy anything.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/world_system.h"

class b2World;
class b2Body;

namespace engine {

class Collider2D;
class Rigidbody2D;
class World;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

class PhysicsWorld final : public WorldSystem {
public:
    // The physics of `world`, made with it on first use.
    static PhysicsWorld& Of(World& world);

    PhysicsWorld();
    ~PhysicsWorld() override;

    Vec2 gravity() const;
    void SetGravity(Vec2 g);

    // Builds bodies and fixtures of components created since the last step.
    void Prepare() { BuildPending(); }
    void Step(float seconds);
    void DispatchContacts();
    // The world's fixed step: Prepare before the components' OnFixedUpdate, then Step and
    // DispatchContacts.
    void BeforeFixedUpdates() override { Prepare(); }
    void AfterFixedUpdates(float seconds) override {
        Step(seconds);
        DispatchContacts();
    }

    // Every collider overlapping the circle whose object's layer is in the mask; a collider
    // counts once, so an object with two colliders in the circle appears twice.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius, int layerMask = kDefaultRaycastLayers);
    std::vector<Collider2D*> OverlapPoint(Vec2 point, int layerMask = kDefaultRaycastLayers);

    // Used by the physics components.
    void Enlist(Rigidbody2D& body);
    void Enlist(Collider2D& collider);
    void RemoveBody(Rigidbody2D& body);
    void RemoveCollider(Collider2D& collider);

    b2World& native() { return *world_; }
    size_t bodyCount() const;

private:
    class ContactListener;
    struct Contact {
        Ref<Collider2D> a, b;
        bool trigger;
    };
    void BuildPending();
    void AttachCollider(Collider2D& c);
    void SyncTransformsToBodies();
    void SyncBodiesToTransforms();
    void DetachFixturesOf(Rigidbody2D& body);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactListener> listener_;
    std::vector<Ref<Rigidbody2D>> bodies_;
    std::vector<Ref<Rigidbody2D>> pendingBodies_;
    std::vector<Ref<Collider2D>> pendingColliders_;
    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Contact> contacts_;
};

}  // namespace engine
