#pragma once
// The transform of UI objects: a rectangle placed in its parent's rectangle by anchors (fractions
// of the parent), a pivot (fraction of itself), an anchored position and a size delta, all in the
// canvas's units (reference pixels under a scaling canvas).
//
// The local position is that of the pivot, as for any transform, so tweens that move a UI object
// keep working; the anchored position is the pivot's offset from the anchor reference point.
// When the parent's rectangle changes (a new screen size), the anchored position is kept.
#include <cstdint>

#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    RectTransform() { LayoutChanged(); }
    // Raised by every change that can move or resize a UI rectangle: a new rectangle, new anchors,
    // pivot, size or driven size, a new parent. A layout pass over a tree that saw no change since
    // its last pass has nothing to do.
    static std::uint64_t LayoutVersion() { return layoutVersion_; }

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);  // keeps the rectangle where it is, like the editor does not: moves it
    void SetSizeDelta(Vector2 v) {
        if (v == sizeDelta_) return;
        sizeDelta_ = v;
        LayoutChanged();
    }
    void SetAnchoredPosition(Vector2 v);
    // Size along an axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Distances of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Stretch to fill the parent (anchors 0..1, no offsets, centred pivot, position zero, scale one).
    void FillParent();

    // The rectangle in local units, relative to the pivot (x, y is the lower-left corner).
    Rect rect() const;
    // The parent's rectangle in the parent's local units (empty at the origin without a UI parent).
    Rect ParentRect() const;
    // The rectangle this one has inside a parent rectangle `parent` (rect() is RectIn(ParentRect())).
    Rect RectIn(const Rect& parent) const;
    // World corners: lower left, upper left, upper right, lower right.
    void GetWorldCorners(Vector3 out[4]) const;
    // True when `world` (a point in world units) lies inside the rectangle.
    bool ContainsWorldPoint(Vector3 world) const;

    // Moves the pivot after a change of the parent's rectangle so the anchored position stays.
    // The UI layout pass calls it top-down before drawing and hit testing.
    void SyncToParent();
    // The same, with the parent's rectangle already known.
    void SyncTo(const Rect& parentRect);
    void OnParentChanged() override;

    // Set by a root canvas: the size this rectangle takes whatever its anchors say.
    void SetDrivenSize(bool driven, Vector2 size) {
        if (driven == driven_ && size == drivenSize_) return;
        driven_ = driven;
        drivenSize_ = size;
        LayoutChanged();
    }
    bool driven() const { return driven_; }

private:
    static void LayoutChanged() { ++layoutVersion_; }
    inline static std::uint64_t layoutVersion_ = 1;
    Vector2 AnchorReference(const Rect& parent) const;
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Rect lastParent_{};
    bool driven_ = false;
    Vector2 drivenSize_{};
};

// Lays out every UI rectangle below `root` (parents first).
void SyncRectTree(Transform* root);

}  // namespace engine
