/*
 * Signs colliders in and out of their world's PhysicsWorld and describes their shapes to Box2D.
 * OnCreate only enlists; PhysicsWorld calls BuildShape later, when it makes the fixture.
 */
#include "engine/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

// The Box2D handles and the carrier stay unset, since they belong to the original.
Collider2D::Collider2D(const Collider2D& o) : Component(o), isTrigger(o.isTrigger), offset(o.offset) {}

Collider2D::~Collider2D() = default;

void Collider2D::OnCreate() { PhysicsWorld::Of(world()).Enlist(*this); }

void Collider2D::OnDestroy() { PhysicsWorld::Of(world()).RemoveCollider(*this); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return carrier_.get(); }

void BoxCollider2D::BuildShape(b2FixtureDef& def, Vec2 center, Vec2 scale) {
    // Static because `def` keeps a bare pointer that is read after this returns; CreateFixture
    // clones the shape.
    static thread_local b2PolygonShape shape;
    const float hx = std::max(0.001f, std::fabs(size.x * scale.x) * 0.5f);
    const float hy = std::max(0.001f, std::fabs(size.y * scale.y) * 0.5f);
    shape.SetAsBox(hx, hy, {center.x, center.y}, 0.0f);
    def.shape = &shape;
}

void CircleCollider2D::BuildShape(b2FixtureDef& def, Vec2 center, Vec2 scale) {
    static thread_local b2CircleShape shape;
    shape.m_p = {center.x, center.y};
    // A circle cannot stretch, so the larger axis wins: radius 0.5 at scale (2, -3) gives 1.5.
    shape.m_radius = std::max(0.001f, radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    def.shape = &shape;
}

}  // namespace engine
