/*
 * Ties a body component to its scene's physics world: creation enlists it, destruction removes it,
 * and force and velocity calls go straight to the Box2D body while there is one.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "engine/core/game_object.h"
#include "engine/core/state_digest.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace engine {

// Copies the settings only: body_ keeps its null default, so two components never share one Box2D
// body through a copy.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : ComponentT(o), bodyType(o.bodyType), mass(o.mass), linearDrag(o.linearDrag),
      gravityScale(o.gravityScale), freezeRotation(o.freezeRotation) {}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnCreate() { PhysicsWorld::Of(world()).Enlist(*this); }

void Rigidbody2D::OnDestroy() { PhysicsWorld::Of(world()).RemoveBody(*this); }

void Rigidbody2D::AddForce(Vec2 force) {
    // Without a body the force is dropped, not kept for later; true wakes a sleeping body.
    if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
}

Vec2 Rigidbody2D::velocity() const {
    if (!body_) return {};
    const b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

void Rigidbody2D::DigestState(StateDigest& digest) const {
    digest.Value(bodyType);
    digest.Value(mass);
    digest.Value(gravityScale);
    digest.Value(velocity());
}

}  // namespace engine
