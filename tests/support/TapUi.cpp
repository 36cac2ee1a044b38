#include "TapUi.h"

#include <gtest/gtest.h>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"

void TapUi(engine::Driver& driver, engine::GameObject* go) {
    ASSERT_NE(go, nullptr) << "no object to tap";
    ASSERT_TRUE(go->activeInHierarchy()) << go->name() << " is hidden: a player cannot tap it";
    engine::Canvas* canvas = go->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr) << go->name() << " is on no canvas";
    // Where the next frame draws it: a layout changed since the last frame (a panel that grew or
    // shrank) moves its children only at the layout pass before drawing.
    engine::Canvas::UpdateAllLayouts();
    driver.Tap(canvas->rootCanvas()->WorldToScreen(go->transform()->position()));
}
