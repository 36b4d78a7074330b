// Local and world poses of a Transform and the hierarchy calls it forwards.
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace Eng {

// Computes world poses lazily from local ones: setters store a local value and call MarkDirty, and
// the matrices are rebuilt at the next read. World setters first convert through the parent and
// then go through the local setters, so there is one path for invalidation. The two dirty flags
// and childrenMayBeClean_ tie parent and children together, which is why a local field must not
// change without MarkDirty. Hierarchy calls pass to the GameObject, which holds the tree.
void Transform::MarkDirty() {
    worldDirty_ = true;
    inverseDirty_ = true;
    if (!childrenMayBeClean_ || !attached()) return;
    childrenMayBeClean_ = false;
    for (const auto& child : gameObject().children()) {
        Transform& t = child->transform();
        if (!t.worldDirty_) t.MarkDirty();
    }
}

void Transform::SetLocalPosition(const Vec3& value) {
    localPosition_ = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& value) {
    // Normalizing on entry keeps repeated products of rotations from drifting away from unit
    // length.
    localRotation_ = glm::normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& value) {
    localScale_ = value;
    MarkDirty();
}

// Sets both values with a single MarkDirty, so the children are walked at most once.
void Transform::SetLocalPositionAndRotation(const Vec3& position, const Quat& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkDirty();
}

// Flattened: the matrix product and the rotation's matrix are not inlined otherwise, and every unit
// of a crowd computes its pose here after its root moved.
[[gnu::flatten]] const Mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // T * R * S written out: the rotation's columns scaled, the position last.
        const glm::mat3 r = glm::mat3_cast(localRotation_);
        Mat4 local(Vec4(r[0] * localScale_.x, 0.0f), Vec4(r[1] * localScale_.y, 0.0f),
                   Vec4(r[2] * localScale_.z, 0.0f), Vec4(localPosition_, 1.0f));
        const Transform* p = parent();
        if (p) {
            world_ = p->localToWorldMatrix() * local;
            // Without this the parent's next MarkDirty would skip its children, and this cached
            // matrix would stay stale after the parent moved.
            p->childrenMayBeClean_ = true;
        } else {
            world_ = local;
        }
        worldDirty_ = false;
    }
    return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
    // Cached: every child placed in world space (physics writes thousands per step) asks its
    // parent for this.
    if (inverseDirty_ || worldDirty_) {
        // Going through localToWorldMatrix refreshes world_ and clears worldDirty_ first;
        // inverseDirty_ is separate because many transforms have their world matrix read but never
        // their inverse.
        inverse_ = glm::inverse(localToWorldMatrix());
        inverseDirty_ = false;
    }
    return inverse_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

// Multiplies quaternions up the chain instead of reading the world matrix, whose columns also
// carry the scale.
Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = parent();
    SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    const Transform* p = parent();
    if (!p) {
        SetLocalPositionAndRotation(position, rotation);
        return;
    }
    // Both conversions read only the parent's pose, so the old local pose of this transform has no
    // influence on the result.
    SetLocalPositionAndRotation(p->InverseTransformPoint(position),
                                glm::inverse(p->rotation()) * rotation);
}

// Multiplies per axis: a parent scale of (2, 1, 1) and a local scale of (3, 1, 1) give (6, 1, 1).
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

// Only the rotation is applied, so position and scale leave a direction unchanged, unlike
// TransformPoint.
Vec3 Transform::TransformDirection(const Vec3& local) const { return rotation() * local; }

Vec3 Transform::InverseTransformDirection(const Vec3& world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    const Vec3 dir = worldTarget - position();
    // A target at the transform's own position gives no direction to look in, so the rotation is
    // kept.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    gameObject().SetParent(parent ? &parent->gameObject() : nullptr, worldPositionStays);
}

std::size_t Transform::childCount() const { return gameObject().childCount(); }

Transform& Transform::GetChild(std::size_t index) const {
    return gameObject().GetChild(index).transform();
}

int Transform::GetSiblingIndex() const { return gameObject().siblingIndex(); }
void Transform::SetSiblingIndex(int index) { gameObject().SetSiblingIndex(index); }
// An index larger than any real sibling count stands for the end, so the count need not be looked
// up.
void Transform::SetAsLastSibling() { gameObject().SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { gameObject().SetSiblingIndex(0); }

// The walk starts at this object itself, so a transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const GameObject* go = &gameObject(); go; go = go->parent())
        if (&go->transform() == &ancestor) return true;
    return false;
}

}  // namespace Eng
