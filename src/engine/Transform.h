#pragma once
// Position, scale and z rotation of a scene object, relative to its parent, and the ordered list
// of its children. World values are computed through the parents on demand.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// 2D affine transform plus an independent z axis (z scale may be 0, as board cells use).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx ; y' = b x + d y + ty
    float sz = 1, tz = 0;                              // z' = sz z + tz
    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, sz * p.z + tz}; }
    Vector3 ApplyVector(Vector3 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y, sz * v.z}; }
    Affine operator*(const Affine& o) const;  // this after o
    Affine Inverse() const;
};

class Transform : public Component {
public:
    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale when worldPositionStays is true.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { localPosition_ = p; }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { localScale_ = s; }
    // Rotation about z, in degrees.
    float localRotationZ() const { return localRotZ_; }
    void SetLocalRotationZ(float degrees) { localRotZ_ = degrees; }
    void ResetLocal() {
        localPosition_ = {};
        localScale_ = Vector3::One();
        localRotZ_ = 0;
    }

    Vector3 position() const;
    // position().z alone, the same value (the same arithmetic), without the rest of the matrices.
    float positionZ() const;
    void SetPosition(Vector3 world);
    float rotationZ() const;
    void SetRotationZ(float degrees);
    Vector3 lossyScale() const;

    Affine localToWorld() const;
    Affine worldToLocal() const { return localToWorld().Inverse(); }
    Vector3 TransformPoint(Vector3 local) const { return localToWorld().Apply(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return worldToLocal().Apply(world); }
    Vector3 TransformVector(Vector3 v) const { return localToWorld().ApplyVector(v); }

    // Called on a component after its transform got a new parent; RectTransform uses it.
    virtual void OnParentChanged() {}

protected:
    Affine LocalMatrix() const;

private:
    friend class GameObject;
    friend class World;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Vector3 localScale_ = Vector3::One();
    float localRotZ_ = 0;
};

}  // namespace engine
