/*
 * Drag events choose a page, and Update moves the view there. OnEndDrag stores the target
 * position, which Update approaches by a fraction each frame while no drag is active. Page depth
 * is eased in the same pass, during drags too.
 */
#include "services/ui/PageView.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "services/ui/PageSnap.h"

namespace VektaFramework {

void PageView::Awake() {
    currentPageIndex = 0;
    view = GetComponent<engine::ScrollRect>();
}

void PageView::OnBeginDrag(engine::PointerEventData& e) {
    _isDrag = true;
    _beginPos = e.position;
    _beginTime = engine::Time::time();
}

void PageView::OnEndDrag(engine::PointerEventData& e) {
    _isDrag = false;
    engine::RectTransform* content = Content();
    if (!content) return;
    const float velocity = PageSnap::Velocity(e.position.x - _beginPos.x, engine::Time::time() - _beginTime);
    const int count = static_cast<int>(pages.size());
    currentPageIndex = PageSnap::TargetPage(content->anchoredPosition().x, content->rect().width, velocity, count);
    targetHorizontal = PageSnap::TargetHorizontal(currentPageIndex, count);
}

void PageView::Update() {
    const float k = PageSnap::Step(engine::Time::deltaTime());
    // The pager must sit on an object with a RectTransform, as this cast is unchecked.
    auto* viewport = static_cast<engine::RectTransform*>(transform());
    for (auto& page : pages) {
        if (!page) continue;
        // Where the page stands seen from the view's centre, in the view's units.
        const engine::Vector3 seen = viewport->InverseTransformPoint(page->position());
        const float width = page->rect().width + spacing;
        // Depth grows with distance from the centre: at 400 units, with width 720 plus spacing 80,
        // the goal is 110.
        const float goal = width > 0 ? std::fabs(seen.x) * depth / width : 0;
        engine::Vector3 p = page->localPosition();
        p.z += (goal - p.z) * k;
        page->SetLocalPosition(p);
    }
    // Easing during a drag would pull the view against the pointer.
    if (!_isDrag && view) {
        const float h = view->horizontalNormalizedPosition();
        view->SetHorizontalNormalizedPosition(h + (targetHorizontal - h) * k);
    }
}

}  // namespace VektaFramework
