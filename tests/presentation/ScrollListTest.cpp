// The recycling list: few row objects for many rows, reused while scrolling.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

TEST(RecyclingListTest, RowsAreReusedAsTheListScrolls) {
    Driver d;  // 1080 x 1920, overlay canvas in pixels
    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    canvasGo->AddComponent<Canvas>();
    GameObject* view = GameObject::CreateWith<RectTransform>("View", canvasGo->transform());
    auto* vrt = static_cast<RectTransform*>(view->transform());
    vrt->SetSizeDelta({600, 1000});
    view->AddComponent<RectMask2D>();
    view->AddComponent<Image>()->color = Color(0, 0, 0, 0.2f);
    GameObject* content = GameObject::CreateWith<RectTransform>("Content", view->transform());
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = static_cast<RectTransform*>(content->transform());
    auto* list = view->AddComponent<RecyclingList>();
    list->scroll = scroll;
    list->cellHeight = 100;
    list->totalCount = 1000;
    int made = 0;
    list->createCell = [&](Transform* parent) {
        ++made;
        GameObject* row = GameObject::CreateWith<RectTransform>("Row", parent);
        row->AddComponent<Text>();
        return row;
    };
    list->fillCell = [](GameObject* row, int index) { row->GetComponent<Text>()->text = "#" + std::to_string(index); };
    list->RefillCells();
    d.Frame();
    EXPECT_EQ(list->firstShown(), 0);
    EXPECT_EQ(list->lastShown(), 10);  // 1000 units of view show rows 0..10
    const int afterFirst = made;
    EXPECT_LE(afterFirst, 12);

    // Scroll far down: the same row objects show other indices.
    scroll->SetVerticalNormalizedPosition(0.5f);
    d.Frame();
    EXPECT_GT(list->firstShown(), 400);
    EXPECT_LE(made, afterFirst + 1);
    GameObject* any = nullptr;
    for (auto* t : content->GetComponentsInChildren<Text>()) {
        any = t->gameObject();
        const int idx = list->IndexOf(any);
        ASSERT_GE(idx, 0);
        EXPECT_EQ(t->text, "#" + std::to_string(idx));
    }
    ASSERT_NE(any, nullptr);

    // Dragging up by 250 pixels moves on two and a half rows (without the fling that follows).
    scroll->inertia = false;
    scroll->SetVerticalNormalizedPosition(1);
    d.Frame();
    d.PointerDown({540, 900});
    d.Frame();
    d.PointerMove({540, 1020});
    d.Frame();
    d.PointerMove({540, 1150});
    d.Frame();
    d.PointerUp({540, 1150});
    d.Frame();
    EXPECT_NEAR(scroll->content->anchoredPosition().y, 250, 1);
    EXPECT_EQ(list->firstShown(), 2);
    // With inertia the list keeps moving after a quick flick, slowing down.
    scroll->inertia = true;
    d.PointerDown({540, 900});
    d.Frame();
    d.PointerMove({540, 1000});
    d.Frame();
    d.PointerUp({540, 1000});
    d.Frame();
    const float afterFlick = scroll->content->anchoredPosition().y;
    EXPECT_GT(afterFlick, 350);
    d.Frames(30);
    EXPECT_GT(scroll->content->anchoredPosition().y, afterFlick);
    EXPECT_LT(std::fabs(scroll->velocity.y), 6000);
    // A shorter list never scrolls past its end.
    list->totalCount = 3;
    list->RefillCells();
    d.Frame();
    EXPECT_EQ(list->lastShown(), 2);
    EXPECT_FLOAT_EQ(scroll->ScrollRange().y, 0);
}

}  // namespace
