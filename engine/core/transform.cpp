/*
 * Places objects in a tree of transforms. Only local position, rotation and scale are stored;
 * world values are worked out on each call by walking up through parent_, so moving a parent moves
 * its children with nothing to update. The world setters go the other way, turning a world value
 * into the local one that yields it under the present parent.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/contract.h"
#include "engine/core/game_object.h"

namespace engine {

Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quat q) {
    localRotation_ = parent_ ? parent_->rotation().Inverse() * q : q;
}

// The scales are multiplied axis by axis and the rotations between them are ignored, so the result
// is approximate when a rotated child sits under an unevenly scaled parent.
Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale().Scaled(localScale_) : localScale_;
}

// Scale, then rotation, then offset, and on to the parent. With scale 2, no rotation and position
// (5, 0, 0), the local point (1, 0, 0) becomes (7, 0, 0).
Vec3 Transform::TransformPoint(Vec3 local) const {
    const Vec3 own = localRotation_ * local.Scaled(localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(own) : own;
}

// A flattened axis (scale 0) gives 0 here instead of an infinity that would spread through
// positions and scales.
static float SafeInverse(float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; }

// Undoes TransformPoint in the opposite order: the ancestors first, then offset, rotation and
// scale. On an axis of scale 0 the answer is 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vec3 unrotated = localRotation_.Inverse() * (inParent - localPosition_);
    return {unrotated.x * SafeInverse(localScale_.x), unrotated.y * SafeInverse(localScale_.y),
            unrotated.z * SafeInverse(localScale_.z)};
}

void Transform::SetForward(Vec3 dir) {
    const Vec3 f = dir.Normalized();
    if (f.Length() == 0) return;
    // Yaw about y, then pitch about x, the inverse of how Euler angles build forward.
    const float yaw = std::atan2(f.x, f.z) * kRad2Deg;
    // Positive pitch tips forward downwards, hence the minus: straight up (0, 1, 0) gives pitch
    // -90 and yaw 0. The clamp keeps a rounding excess such as 1.0000001 from making asin return
    // NaN.
    const float pitch = -std::asin(std::clamp(f.y, -1.0f, 1.0f)) * kRad2Deg;
    SetRotation(Quat::Euler(pitch, yaw, 0));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    static constexpr Contract kNoCycle{"Transform::SetParent",
                                       "give an object a parent outside its own tree; it stays where it is"};
    // A cycle would make each walk up parent_, such as root() or position(), run for ever.
    if (!Expect(parent != this && !(parent && parent->IsChildOf(this)), kNoCycle,
                "cannot make " + owner_->name + " a child of itself or of its own descendant " +
                    (parent ? parent->gameObject().name : "")))
        return;
    // Taken before Reparent, because these values depend on the old chain of parents.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    owner_->Reparent(parent ? &parent->gameObject() : nullptr);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // The new local scale is the old world scale divided by the new parent's: world scale 2
        // under a parent of scale 4 becomes 0.5.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y),
                       worldScale.z * SafeInverse(ps.z)};
    }
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : children_)
        if (c->gameObject().name == name) return c;
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Counts the transform itself as its own child, since the walk starts at this; null is never
// found.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
