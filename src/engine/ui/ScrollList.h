#pragma once
// Scroll views and the recycling list for long lists.
//
// ScrollRect moves its `content` rectangle inside `viewport` by dragging (with inertia), clamped
// to the content's size. RecyclingList shows a list of `totalCount` rows of equal height with only
// as many row objects as fit the view (plus one): rows that scroll out are reused for the rows
// that scroll in, and `fillCell(row, index)` sets them up.
//
//   list->createCell = [](Transform* parent) { return Prefabs::Instantiate("RankRow", parent); };
//   list->fillCell = [&](GameObject* row, int index) { ... };
//   list->totalCount = 100;
//   list->RefillCells();
#include <functional>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    Ptr<RectTransform> content;
    Ptr<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Vector2 velocity{};
    Event<Vector2> onValueChanged;

    // 0..1 each; vertical 1 is the top, horizontal 0 the left.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float h);
    void StopMovement() { velocity = {}; }
    // How far the content can move (canvas units).
    Vector2 ScrollRange() const;

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;

private:
    RectTransform* View() const;
    float UnitsPerPixel() const;
    void Clamp();
    bool dragging_ = false;
    Vector2 lastDelta_{};
};

class RecyclingList : public Component {
public:
    Ptr<ScrollRect> scroll;
    std::function<GameObject*(Transform* parent)> createCell;
    std::function<void(GameObject* cell, int index)> fillCell;
    int totalCount = 0;
    float cellHeight = 100;
    float spacing = 0;

    // Rebuilds the rows from `startIndex` at the top (after a new count or new data).
    void RefillCells(int startIndex = 0);
    // Fills the visible rows again with the same indices.
    void RefreshCells();
    // Rows made so far (visible ones are active).
    int cellObjects() const { return static_cast<int>(pool_.size() + active_.size()); }
    // Index shown by `cell`, or -1.
    int IndexOf(GameObject* cell) const;
    // The first and last row indices currently shown (-1 when none).
    int firstShown() const { return active_.empty() ? -1 : active_.begin()->first; }
    int lastShown() const { return active_.empty() ? -1 : active_.rbegin()->first; }

    void LateUpdate() override;

private:
    void Layout(bool refill);
    std::map<int, Ptr<GameObject>> active_;
    std::vector<Ptr<GameObject>> pool_;
};

}  // namespace engine
