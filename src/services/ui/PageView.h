#pragma once
// A horizontal pager on a scroll view: a drag ends on the page given by where the content stands
// and 0.2 s of the drag's speed, the view then eases to that page, and pages away from the view's
// centre recede in depth.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"

namespace VektaFramework {

class PageView : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
public:
    float depth = 220;
    float spacing = 80;
    std::vector<engine::Ptr<engine::RectTransform>> pages;
    int currentPageIndex = 0;
    float targetHorizontal = 0;
    engine::Ptr<engine::ScrollRect> view;

    void AddPage(engine::RectTransform* page) { pages.push_back(page); }
    engine::RectTransform* Content() const { return view ? view->content.get() : nullptr; }

    void Awake() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

private:
    bool _isDrag = false;
    engine::Vector2 _beginPos{};
    float _beginTime = 0;
};

}  // namespace VektaFramework
