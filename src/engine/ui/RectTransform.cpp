/*
 * Places UI rectangles inside their parents. Size comes from the parent's rectangle, the anchors
 * and the size delta, while the local position is relative to the parent rectangle last seen, kept
 * in lastParent_. Setters read the anchored position or an offset first, change their fields, then
 * write the position back. SyncRectTree walks down a tree and shifts rectangles whose parent's
 * rectangle has changed.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    if (auto* p = parent() ? ComponentAs<RectTransform>(parent()) : nullptr) return p->rect();
    return {};
}

Rect RectTransform::rect() const { return RectIn(driven_ ? Rect{} : ParentRect()); }

// With a parent 200 wide, anchors 0 to 1 and a size delta of -20, the width is 200 * 1 - 20 = 180,
// and a pivot of 0.5 puts the left edge at -90. Equal anchors make the size delta the whole size.
Rect RectTransform::RectIn(const Rect& p) const {
    Vector2 size;
    if (driven_)
        size = drivenSize_;
    else
        size = {p.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x, p.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference(const Rect& p) const {
    // The point of the anchor rectangle under the pivot.
    const float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    const float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    return {p.x + p.width * ax, p.y + p.height * ay};
}

void RectTransform::SyncToParent() {
    if (!driven_) SyncTo(ParentRect());
}

// If a parent centred on its pivot grows from 200 to 300 wide, a child anchored to its right edge
// has its reference go from 100 to 150 and moves by 50, so its anchored position is unchanged.
void RectTransform::SyncTo(const Rect& now) {
    if (driven_ || now == lastParent_) return;
    const Vector2 shift = AnchorReference(now) - AnchorReference(lastParent_);
    lastParent_ = now;
    Vector3 lp = localPosition();
    SetLocalPosition({lp.x + shift.x, lp.y + shift.y, lp.z});
}

void RectTransform::OnParentChanged() {
    // Adopts the new parent's rectangle without a shift, so the local position stays and the
    // anchored position is what changes.
    lastParent_ = ParentRect();
    LayoutChanged();
}

Vector2 RectTransform::anchoredPosition() const {
    // A pending shift must be applied first, or the result would be measured against an outdated
    // parent rectangle; hence the const_cast.
    const_cast<RectTransform*>(this)->SyncToParent();
    const Vector3 lp = localPosition();
    return Vector2{lp.x, lp.y} - AnchorReference(lastParent_);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    SyncToParent();
    const Vector2 ref = AnchorReference(lastParent_);
    SetLocalPosition({ref.x + v.x, ref.y + v.y, localPosition().z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (!(v == anchorMin_)) LayoutChanged();
    // Read under the old anchor and reapplied under the new one, so the object moves along with
    // its reference point. The other anchor and pivot setters depend on the same order.
    const Vector2 ap = anchoredPosition();
    anchorMin_ = v;
    SetAnchoredPosition(ap);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (!(v == anchorMax_)) LayoutChanged();
    const Vector2 ap = anchoredPosition();
    anchorMax_ = v;
    SetAnchoredPosition(ap);
}

void RectTransform::SetAnchors(Vector2 mn, Vector2 mx) {
    if (!(mn == anchorMin_ && mx == anchorMax_)) LayoutChanged();
    const Vector2 ap = anchoredPosition();
    anchorMin_ = mn;
    anchorMax_ = mx;
    SetAnchoredPosition(ap);
}

void RectTransform::SetPivot(Vector2 v) {
    if (!(v == pivot_)) LayoutChanged();
    const Vector2 ap = anchoredPosition();
    pivot_ = v;
    SetAnchoredPosition(ap);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    // Solves RectIn for the size delta: 250 wide in a parent 300 wide with anchors 0 to 1 stores
    // -50.
    const Rect p = ParentRect();
    if (axis == Axis::Horizontal)
        sizeDelta_.x = size - p.width * (anchorMax_.x - anchorMin_.x);
    else
        sizeDelta_.y = size - p.height * (anchorMax_.y - anchorMin_.y);
    LayoutChanged();
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    // The opposite corner depends on sizeDelta_, so it is read before that changes and then stays
    // put.
    const Vector2 mx = offsetMax();
    sizeDelta_ = mx - v;
    LayoutChanged();
    SetAnchoredPosition(v + Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 mn = offsetMin();
    sizeDelta_ = v - mn;
    LayoutChanged();
    SetAnchoredPosition(mn + Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y});
}

void RectTransform::FillParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = {0, 0};
    LayoutChanged();
    // Recorded here so that the next sync sees no change and adds no shift to the zero position.
    lastParent_ = ParentRect();
    SetLocalPosition({0, 0, 0});
    SetLocalScale(Vector3::One());
    SetLocalRotationZ(0);
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    const Rect r = rect();
    const Affine m = localToWorld();
    out[0] = m.Apply({r.xMin(), r.yMin(), 0});
    out[1] = m.Apply({r.xMin(), r.yMax(), 0});
    out[2] = m.Apply({r.xMax(), r.yMax(), 0});
    out[3] = m.Apply({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    const Affine inv = worldToLocal();
    const Vector3 l = inv.Apply(world);
    const Rect r = rect();
    return l.x >= r.xMin() && l.x <= r.xMax() && l.y >= r.yMin() && l.y <= r.yMax();
}

namespace {

// `parent` is the rectangle of t's parent when the caller knows it (none: t works it out). Each
// rectangle is worked out once, on the way down, instead of again from the root for every child.
void SyncBelow(Transform* t, const Rect* parent) {
    Rect own;
    const Rect* known = nullptr;
    if (auto* rt = ComponentAs<RectTransform>(t)) {
        const Rect p = parent ? *parent : rt->ParentRect();
        rt->SyncTo(p);
        own = rt->RectIn(p);
        known = &own;
    }
    // Children of a plain transform receive null and fall back to ParentRect(), which is empty for
    // them.
    for (Transform* c : t->children()) SyncBelow(c, known);
}

}  // namespace

void SyncRectTree(Transform* root) {
    if (root) SyncBelow(root, nullptr);
}

}  // namespace engine
