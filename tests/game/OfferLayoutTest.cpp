// Where the offered pieces sit on screen: clear of the banner advert at the bottom and of the
// prop buttons above them, on the screens a phone or the desktop window has.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/MainUI.h"
#include "platform/desktop/PluginSimulator.h"
#include "record/GameDataManager.h"

using namespace engine;

namespace {

// Screen pixels, origin at the bottom left.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void Add(Vector2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box CellBox(const Block* b) {
    Box box;
    const SpriteRenderer* sr = b->spRenderer.get();
    const Vector2 size = sr ? sr->LocalSize() : Vector2{0, 0};
    const Vector3 s = b->transform()->lossyScale(), c = b->transform()->position();
    for (float dx : {-0.5f, 0.5f})
        for (float dy : {-0.5f, 0.5f})
            box.Add(Camera::main()->WorldToScreenPoint({c.x + dx * size.x * s.x, c.y + dy * size.y * s.y, c.z}).xy());
    return box;
}

Box UiBox(GameObject* go) {
    Box box;
    auto* rt = dynamic_cast<RectTransform*>(go->transform());
    Canvas* canvas = go->GetComponentInParent<Canvas>();
    if (!rt || !canvas) return box;
    Vector3 corners[4];
    rt->GetWorldCorners(corners);
    for (const Vector3& c : corners) box.Add(canvas->rootCanvas()->WorldToScreen(c));
    return box;
}

struct ScreenCase {
    int w, h;
    float bannerPx;  // the strip a banner advert takes at the bottom
    const char* what;
};
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

class OfferLayoutTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
        Screen::SetSize(width_, height_);
    }
    int width_ = Screen::width(), height_ = Screen::height();
    Driver driver;
};

// The widest and tallest pieces of three rows (3 x 3 in the side slots, under the prop buttons;
// 3 x 2 in the middle): no cell reaches into the banner strip or under a prop button.
TEST_P(OfferLayoutTest, PiecesOfThreeRowsClearTheBannerAndThePropButtons) {
    const ScreenCase sc = GetParam();
    Screen::SetSize(sc.w, sc.h);
    GameData* d = GameDataManager::Instance()->data.get();
    d->tutorialStep = 7;
    d->round = 1;
    d->colorIndex = 1;
    d->mapBlockList = {{1, 1, ColorType::Blue, ColorType::None}};
    const std::vector<ColorType> three(9, ColorType::Red);
    d->blockGroupList = {{0, 15, {three.begin(), three.begin() + 5}},
                         {1, 16, {three.begin(), three.begin() + 6}},
                         {2, 15, {three.begin(), three.begin() + 5}}};
    SceneManager::LoadScene(1);
    driver.Frames(2);
    GameField* f = GameField::inst.get();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(driver.RunUntil([f] { return DemoPlayer::BoardIdle(f); }, 20000));
    ASSERT_NE(MainUI::inst.get(), nullptr);

    const float banner = std::max(sc.bannerPx, VektaFramework::PluginSimulator::BannerRect(sc.w, sc.h).height);
    std::vector<std::pair<std::string, Box>> buttons;
    for (const char* name : {"colorBlockBtn", "refreshBtn"}) {
        Transform* t = MainUI::inst->transform()->Find(name);
        ASSERT_NE(t, nullptr) << name;
        buttons.emplace_back(name, UiBox(t->gameObject()));
    }
    int cells = 0;
    for (BlockGroup* g : f->_cubeGroups) {
        ASSERT_TRUE(Exists(g));
        for (const Block* b : g->GetBlockList()) {
            const Box box = CellBox(b);
            ++cells;
            EXPECT_GE(box.y0, banner) << sc.what << ": a cell of slot " << g->index << " reaches " << banner - box.y0
                                      << " px into the banner";
            for (const auto& [name, button] : buttons)
                EXPECT_FALSE(box.Overlaps(button)) << sc.what << ": a cell of slot " << g->index << " lies under " << name;
        }
    }
    EXPECT_EQ(cells, 5 + 6 + 5);
}

// A 50 dp banner of a phone 360 dp wide; the desktop window and a tablet with the simulator's.
INSTANTIATE_TEST_SUITE_P(Screens, OfferLayoutTest,
                         ::testing::Values(ScreenCase{1080, 1920, 150, "1080 x 1920"}, ScreenCase{360, 640, 50, "360 x 640"},
                                           ScreenCase{720, 1280, 100, "720 x 1280"}, ScreenCase{1080, 2340, 150, "1080 x 2340"},
                                           ScreenCase{1440, 3200, 200, "1440 x 3200"}, ScreenCase{768, 1024, 0, "768 x 1024"},
                                           ScreenCase{1280, 720, 0, "1280 x 720"}));
