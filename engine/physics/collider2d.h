#pragma once
// Box and circle colliders, solid or trigger. A collider belongs to the nearest Rigidbody2D on
// its object or an ancestor; without one it forms a static body of its own.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Fixture;
class b2Body;
struct b2FixtureDef;

namespace engine {

class Rigidbody2D;

class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    bool isTrigger = false;
    Vec2 offset{};

    void OnCreate() override;
    void OnDestroy() override;

    Rigidbody2D* attachedRigidbody() const;
    b2Fixture* fixture() const { return fixture_; }

protected:
    friend class PhysicsWorld;
    virtual void BuildShape(b2FixtureDef& def, Vec2 center, Vec2 scale) = 0;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // static body when no rigid body carries this collider
    Ref<Rigidbody2D> carrier_;
};

class BoxCollider2D : public ComponentT<BoxCollider2D, Collider2D> {
public:
    Vec2 size{1, 1};

private:
    void BuildShape(b2FixtureDef& def, Vec2 center, Vec2 scale) override;
};

class CircleCollider2D : public ComponentT<CircleCollider2D, Collider2D> {
public:
    float radius = 0.5f;

private:
    void BuildShape(b2FixtureDef& def, Vec2 center, Vec2 scale) override;
};

}  // namespace engine
