// Position, rotation and scale of a GameObject, relative to its parent.
#pragma once

#include <cstddef>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Eng {

// Every GameObject has exactly one; a component type derived from Transform (a UI rect)
// replaces the plain one when added. World values are cached and recomputed after any change
// of the transform or of one of its parents.
class Transform : public Component {
public:
    Transform() = default;

    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& value);
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& value);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& value);
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
    void SetLocalPositionAndRotation(const Vec3& position, const Quat& rotation);

    Vec3 position() const;
    void SetPosition(const Vec3& world);
    Quat rotation() const;
    void SetRotation(const Quat& world);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    // Scale in world space, ignoring any rotation between the levels.
    Vec3 lossyScale() const;

    const Mat4& localToWorldMatrix() const;
    const Mat4& worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const;
    Vec3 InverseTransformDirection(const Vec3& world) const;

    Vec3 forward() const { return rotation() * kVec3Forward; }
    Vec3 right() const { return rotation() * kVec3Right; }
    Vec3 up() const { return rotation() * kVec3Up; }
    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    // Turns forward towards a world point, keeping `worldUp` up.
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = kVec3Up);

    // Hierarchy (it lives on the GameObjects; these forward).
    Transform* parent() const;
    // Moves the object under `parent` (null: a root of its current scene). With
    // worldPositionStays the world pose is kept, otherwise the local pose is.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const;
    Transform& GetChild(std::size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform& ancestor) const;

protected:
    // Called when the object was put under another parent (a rectangle is laid out anew).
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    // NOTE: stops at children that are dirty already. A child computes its world pose only
    // through its parent's, which cleans the parent, so below a dirty transform everything is
    // dirty; a crowd's root moving every step then costs one visit per child that was used
    // since, not a walk of every descendant. When no child computed its pose since the last
    // walk, the children are not visited at all: a unit placed by the physics right after its
    // crowd's root moved touches none of its children.
    void MarkDirty();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    // Set when a child computes its world pose from this one's, cleared once MarkDirty has
    // walked the children; true while unknown (a replaced transform inherits clean children).
    mutable bool childrenMayBeClean_ = true;
    mutable Mat4 inverse_{1.0f};
    mutable bool inverseDirty_ = true;
};

}  // namespace Eng
