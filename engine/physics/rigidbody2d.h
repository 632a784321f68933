#pragma once
// A 2D rigid body. Colliders on the same object or on its descendants move with it.
#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

enum class BodyType { Static, Kinematic, Dynamic };

class Rigidbody2D : public ComponentT<Rigidbody2D> {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    BodyType bodyType = BodyType::Dynamic;
    float mass = 1.0f;
    float linearDrag = 0.0f;
    float gravityScale = 1.0f;
    bool freezeRotation = false;

    void AddForce(Vec2 force);
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);

    void OnCreate() override;
    void OnDestroy() override;
    void DigestState(StateDigest& digest) const override;

    b2Body* body() const { return body_; }

private:
    friend class PhysicsWorld;
    b2Body* body_ = nullptr;
    Vec3 lastPosition_{};
    float lastAngle_ = 0;
};

}  // namespace engine
