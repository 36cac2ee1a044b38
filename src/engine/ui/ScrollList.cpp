/*
 * Scrolls a content rectangle and fills it with reused rows. Dragging and the glide after it both
 * move the content's anchored position, which is then clamped to the scroll range and reported
 * through onValueChanged. The list shares no other scroll state: in its own LateUpdate it reads
 * that position, works out which rows are in view, and moves row objects between active_ and
 * pool_. RefillCells has to run after a new count, because it alone sets the content's height.
 */
#include "engine/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    if (viewport) return viewport.get();
    return dynamic_cast<RectTransform*>(transform());
}

// Converts pointer movement to canvas units: at a scale factor of 2, a drag of 10 pixels moves the
// content 5 units. The lower bound keeps the division finite.
float ScrollRect::UnitsPerPixel() const {
    if (Canvas* c = GetComponentInParent<Canvas>()) return 1.0f / std::max(1e-4f, c->rootCanvas()->scaleFactor());
    return 1;
}

Vector2 ScrollRect::ScrollRange() const {
    RectTransform* v = View();
    if (!content || !v) return {};
    const Rect cr = content->rect(), vr = v->rect();
    return {std::max(0.0f, cr.width - vr.width), std::max(0.0f, cr.height - vr.height)};
}

// With a vertical range of 600 and the content moved up by 150, y is 1 - 150 / 600 = 0.75. An axis
// with no room to scroll reports its start, left or top.
Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {0, 1};
    const Vector2 range = ScrollRange();
    const Vector2 p = content->anchoredPosition();
    // Content hangs from the top-left of the view: moving up (y grows) shows lower rows.
    const float nx = range.x > 0 ? std::clamp(-p.x / range.x, 0.0f, 1.0f) : 0.0f;
    const float ny = range.y > 0 ? std::clamp(1.0f - p.y / range.y, 0.0f, 1.0f) : 1.0f;
    return {nx, ny};
}

void ScrollRect::SetNormalizedPosition(Vector2 n) {
    if (!content) return;
    const Vector2 range = ScrollRange();
    Vector2 p = content->anchoredPosition();
    if (horizontal) p.x = -std::clamp(n.x, 0.0f, 1.0f) * range.x;
    if (vertical) p.y = (1.0f - std::clamp(n.y, 0.0f, 1.0f)) * range.y;
    content->SetAnchoredPosition(p);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
void ScrollRect::SetHorizontalNormalizedPosition(float h) { SetNormalizedPosition({h, normalizedPosition().y}); }

void ScrollRect::OnBeginDrag(PointerEventData&) {
    dragging_ = true;
    velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!content) return;
    const float k = UnitsPerPixel();
    Vector2 d{horizontal ? e.delta.x * k : 0, vertical ? e.delta.y * k : 0};
    content->SetAnchoredPosition(content->anchoredPosition() + d);
    Clamp();
    const float dt = Time::unscaledDeltaTime();
    // Follows the latest drag step, so 8 units in 0.02 s leaves 400 units per second for the
    // glide. A step with no elapsed time keeps the earlier velocity.
    if (dt > 0) velocity = d / dt;
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::Clamp() {
    if (!content) return;
    const Vector2 range = ScrollRange();
    Vector2 p = content->anchoredPosition();
    const Vector2 before = p;
    // ScrollRange is never negative, so the bounds are in the order std::clamp needs. Below,
    // velocity is cleared just on the axis that hit its limit, and the other axis keeps gliding.
    p.x = std::clamp(p.x, -range.x, 0.0f);
    p.y = std::clamp(p.y, 0.0f, range.y);
    if (!(p == before)) {
        if (p.x != before.x) velocity.x = 0;
        if (p.y != before.y) velocity.y = 0;
        content->SetAnchoredPosition(p);
    }
}

void ScrollRect::LateUpdate() {
    if (!content || dragging_ || !inertia) return;
    const float dt = Time::unscaledDeltaTime();
    if (dt <= 0 || (std::fabs(velocity.x) < 1 && std::fabs(velocity.y) < 1)) {
        velocity = {};
        return;
    }
    content->SetAnchoredPosition(content->anchoredPosition() + velocity * dt);
    // Raising the rate to dt makes the decay independent of frame rate: at 0.135, 400 units per
    // second falls to 54 after one second, however many frames that took.
    velocity = velocity * std::pow(decelerationRate, dt);
    Clamp();
    onValueChanged.Invoke(normalizedPosition());
}

// ---- RecyclingList ----

int RecyclingList::IndexOf(GameObject* cell) const {
    for (auto& [i, c] : active_)
        if (c.get() == cell) return i;
    return -1;
}

void RecyclingList::RefillCells(int startIndex) {
    if (scroll && scroll->content) {
        // Content as tall as all rows; the view starts at `startIndex`.
        const float pitch = cellHeight + spacing;
        RectTransform* c = scroll->content.get();
        // Anchoring and pivoting at the top edge makes the anchored y equal to the distance
        // scrolled, which Layout relies on. A hundred rows of 90 with spacing 10 give a height of
        // 100 * 100 - 10 = 9990.
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetSizeDelta({0, std::max(0.0f, pitch * static_cast<float>(totalCount) - spacing)});
        // Read after the new height is set, since the range depends on it. In a view 500 high the
        // limit is then 9490, so starting at row 98 stops there instead of at 9800.
        const float maxY = scroll->ScrollRange().y;
        c->SetAnchoredPosition({0, std::clamp(pitch * static_cast<float>(std::max(0, startIndex)), 0.0f, maxY)});
        scroll->StopMovement();
    }
    Layout(true);
}

void RecyclingList::RefreshCells() {
    for (auto& [i, c] : active_)
        if (c && fillCell) fillCell(c.get(), i);
}

void RecyclingList::LateUpdate() { Layout(false); }

void RecyclingList::Layout(bool refill) {
    if (!scroll || !scroll->content) return;
    RectTransform* content = scroll->content.get();
    RectTransform* view = scroll->viewport ? scroll->viewport.get() : dynamic_cast<RectTransform*>(scroll->transform());
    if (!view) return;
    const float pitch = std::max(1e-3f, cellHeight + spacing);
    const float top = content->anchoredPosition().y;  // distance scrolled from the top
    const float viewH = view->rect().height;
    // With a pitch of 100, a scroll of 250 and a view 500 high, rows 2 to 7 are shown, including
    // those partly cut off at either edge.
    int first = std::max(0, static_cast<int>(std::floor(top / pitch)));
    int last = std::min(totalCount - 1, static_cast<int>(std::floor((top + viewH) / pitch)));
    if (totalCount <= 0) {
        first = 0;
        last = -1;
    }
    // Rows out of range go back to the pool.
    for (auto it = active_.begin(); it != active_.end();) {
        // A refill sends the rows in range to the pool as well, so that fillCell runs again for
        // each row shown.
        if (refill || it->first < first || it->first > last || !it->second) {
            if (it->second) {
                it->second->SetActive(false);
                pool_.push_back(it->second);
            }
            it = active_.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = first; i <= last; ++i) {
        // Rows still in view keep their object and contents, so ordinary scrolling fills just the
        // rows that come in.
        if (active_.count(i)) continue;
        GameObject* cell = nullptr;
        while (!pool_.empty() && !cell) {
            cell = pool_.back().get();
            pool_.pop_back();
        }
        if (!cell) {
            if (!createCell) return;
            cell = createCell(content);
            if (!cell) return;
        }
        cell->SetActive(true);
        if (auto* rt = dynamic_cast<RectTransform*>(cell->transform())) {
            rt->SetAnchors({0, 1}, {1, 1});
            rt->SetPivot({0.5f, 1});
            rt->SetSizeDelta({0, cellHeight});
            rt->SetAnchoredPosition({0, -pitch * static_cast<float>(i)});
        }
        // Recorded before fillCell runs, so the callback can already look the row up with IndexOf.
        active_[i] = cell;
        if (fillCell) fillCell(cell, i);
    }
}

}  // namespace engine
