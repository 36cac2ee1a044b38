/*
 * Places scene objects relative to their parents and works out world values by walking the parent_
 * chain at each call. Nothing is cached, so a changed local value shows in its descendants at
 * their next read. Reads compose matrices as parent * child, while world setters go the other way,
 * through the parent's inverse or summed rotation, and store only local values. SetParent keeps
 * parent_ and the parent's children_ list in step, then passes scene and active state down from
 * the new parent.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

// Applies `o` first, then this. With a = 2, tx = 10 here and o.tx = 3, the product has tx = 2 * 3
// + 10 = 16.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    r.sz = sz * o.sz;
    r.tz = sz * o.tz + tz;
    return r;
}

// Inverts x/y and z separately, so a z scale of 0 still leaves x and y invertible. For a = d = 2,
// tx = 10 it gives a = 0.5, tx = -5, which takes 14 back to 2.
Affine Affine::Inverse() const {
    Affine r;
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) {
        // A collapsed transform has no inverse; map everything onto its origin.
        r.a = r.b = r.c = r.d = 0;
        r.tx = r.ty = 0;
    } else {
        const float inv = 1.0f / det;
        r.a = d * inv;
        r.b = -b * inv;
        r.c = -c * inv;
        r.d = a * inv;
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
    }
    // The sz of 0 set here also tells SetPosition and SetParent that z could not be inverted.
    if (std::fabs(sz) < 1e-12f) {
        r.sz = 0;
        r.tz = 0;
    } else {
        r.sz = 1.0f / sz;
        r.tz = -tz / sz;
    }
    return r;
}

// Scales first, then rotates, then translates. With scale (2, 1) and 90 degrees, the local x axis
// lands on about (0, 2).
Affine Transform::LocalMatrix() const {
    // Most objects are not rotated: no sine and cosine for them (the same values).
    float cs = 1, sn = 0;
    if (localRotZ_ != 0) {
        const float rad = localRotZ_ * Mathf::Deg2Rad;
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    Affine m;
    m.a = cs * localScale_.x;
    m.b = sn * localScale_.x;
    m.c = -sn * localScale_.y;
    m.d = cs * localScale_.y;
    m.tx = localPosition_.x;
    m.ty = localPosition_.y;
    m.sz = localScale_.z;
    m.tz = localPosition_.z;
    return m;
}

Affine Transform::localToWorld() const {
    Affine m = LocalMatrix();
    for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

// The object's own rotation and scale do not move its origin, so the parent's matrix is enough.
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->localToWorld().Apply(localPosition_);
}

float Transform::positionZ() const {
    if (!parent_) return localPosition_.z;
    // The depth parts of localToWorld's products (sz, tz), in the same order.
    float sz = parent_->localScale_.z, tz = parent_->localPosition_.z;
    // Example: local z 1, parent scale 2 and z 3, grandparent scale 1 and z 4 give tz = 7, sz = 2
    // and a result of 9.
    for (const Transform* p = parent_->parent_; p; p = p->parent_) {
        tz = p->localScale_.z * tz + p->localPosition_.z;
        sz = p->localScale_.z * sz;
    }
    return sz * localPosition_.z + tz;
}

void Transform::SetPosition(Vector3 world) {
    if (!parent_) {
        localPosition_ = world;
        return;
    }
    const Affine inv = parent_->localToWorld().Inverse();
    Vector3 local = inv.Apply(world);
    // Under a parent with z scale 0 no local z can reach the requested one, so the old local z is
    // kept.
    if (inv.sz == 0) local.z = localPosition_.z;
    localPosition_ = local;
}

// A plain sum of degrees, not wrapped: 200 under 200 reads as 400.
float Transform::rotationZ() const {
    float r = localRotZ_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotZ_;
    return r;
}

void Transform::SetRotationZ(float degrees) {
    float parentRot = 0;
    for (const Transform* p = parent_; p; p = p->parent_) parentRot += p->localRotZ_;
    localRotZ_ = degrees - parentRot;
}

// Multiplies axis by axis and ignores rotation, so under a rotated parent with unequal scales it
// is only an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as its own child here; SetParent relies on that to refuse parenting an object
// to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent '" + name() + "' under its own descendant");
        return;
    }
    // The world values go through parent_, so they must be read before it changes.
    const Affine oldWorld = localToWorld();
    const float oldRot = rotationZ();
    const Vector3 oldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        const Affine parentWorld = parent_ ? parent_->localToWorld() : Affine{};
        const Affine inv = parentWorld.Inverse();
        const float det = parentWorld.a * parentWorld.d - parentWorld.b * parentWorld.c;
        // Under a parent collapsed in x/y the world placement cannot be kept, so the local values
        // stay as they are.
        if (std::fabs(det) >= 1e-12f) {
            Vector3 p = inv.Apply({oldWorld.tx, oldWorld.ty, oldWorld.tz});
            if (inv.sz == 0) p.z = localPosition_.z;
            localPosition_ = p;
            localRotZ_ = oldRot - (parent_ ? parent_->rotationZ() : 0.0f);
            const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::One();
            // World scale 6 under a parent scale of 2 gives local 3; an axis where the parent's
            // scale is 0 keeps its local scale.
            localScale_ = {ps.x != 0 ? oldScale.x / ps.x : localScale_.x, ps.y != 0 ? oldScale.y / ps.y : localScale_.y,
                           ps.z != 0 ? oldScale.z / ps.z : localScale_.z};
        }
    }
    GameObject* go = gameObject();
    go->SetSceneRecursive(parent_ ? parent_->gameObject()->scene() : World::creationScene());
    go->RefreshActive(parent_ ? parent_->gameObject()->activeInHierarchy() : true);
    // Runs last, so an override sees the final parent, placement and active state.
    OnParentChanged();
}

// Takes one path segment per level and looks only at direct children; the first match in sibling
// order wins, and a missing segment gives null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// The index counts positions after this child is taken out: moving A to 1 in A, B, C gives B, A,
// C.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    std::erase(sib, this);
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// The oversized index is clamped to the end of the list.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
