// A window resized during a game: the board, the main screen over it and the offered pieces end up
// where a game started at the new size has them.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "board/GameField.h"
#include "engine/Camera.h"
#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "game_ui/BlockGroup.h"
#include "game_ui/DemoPlayer.h"
#include "game_ui/GameServices.h"
#include "game_ui/MainUI.h"
#include "record/GameDataManager.h"

using namespace engine;

namespace {

// Checks that resizing a running game gives the same picture as starting it at that size. For each
// pair of sizes the test starts a game at the new size and keeps its landmarks, then starts the
// same game at the old size, resizes the window and compares. Both starts load identical saved
// data, so a difference comes from the layout alone. The fixture puts the earlier screen size back
// afterwards.
struct Resize {
    int w0, h0, w1, h1;
};
void PrintTo(const Resize& r, std::ostream* os) { *os << r.w0 << "x" << r.h0 << " to " << r.w1 << "x" << r.h1; }

// Screen points of what the player sees: board corners, offered pieces, main-screen buttons (with
// the canvases laid out as a drawn frame has them).
std::vector<Vector2> Landmarks() {
    Canvas::UpdateAllLayouts();
    std::vector<Vector2> out;
    GameField* f = GameField::inst.get();
    Camera* cam = Camera::main();
    if (!f || !cam || !MainUI::inst) return out;
    Transform* board = f->blockContent.get();
    // Opposite corners of the board, row 1 column 1 and row 10 column 9, so a wrong scale shows up
    // as well as a wrong offset.
    for (Vector3 local : {GameField::LocalCenter({1, 1}), GameField::LocalCenter({10, 9})})
        out.push_back(cam->WorldToScreenPoint(board->TransformPoint(local)).xy());
    for (BlockGroup* g : f->_cubeGroups)
        if (Exists(g)) out.push_back(cam->WorldToScreenPoint(g->transform()->position()).xy());
    for (const char* name : {"colorBlockBtn", "refreshBtn", "score"}) {
        Transform* t = MainUI::inst->transform()->Find(name);
        // A missing button shortens the list instead of failing here; the test's count of
        // landmarks catches it.
        if (!t) continue;
        Canvas* canvas = t->gameObject()->GetComponentInParent<Canvas>();
        out.push_back(canvas->rootCanvas()->WorldToScreen(t->position()));
    }
    return out;
}

}  // namespace

class ResizeTest : public ::testing::TestWithParam<Resize> {
protected:
    void TearDown() override {
        World::Reset();
        GameServices::Reset();
        Screen::SetSize(width_, height_);
    }
    std::vector<Vector2> StartAt(int w, int h) {
        World::Reset();
        GameServices::Reset();
        Screen::SetSize(w, h);
        // The record is filled before the scene loads, because the game resumes from it. Fixed
        // pieces in slots 0, 1 and 2 give both starts the same three shapes to compare.
        GameData* d = GameDataManager::Instance()->data.get();
        d->tutorialStep = 7;
        d->round = 1;
        d->colorIndex = 1;
        d->mapBlockList = {{1, 1, ColorType::Blue, ColorType::None}};
        d->blockGroupList = {{0, 1, {ColorType::Red}},
                             {1, 16, std::vector<ColorType>(6, ColorType::Red)},
                             {2, 4, {ColorType::Red, ColorType::Blue, ColorType::Red}}};
        SceneManager::LoadScene(1);
        driver.Frames(2);
        GameField* f = GameField::inst.get();
        // EXPECT, not ASSERT, since ASSERT can only be used in functions returning void. With no
        // field, Landmarks returns an empty list.
        EXPECT_NE(f, nullptr);
        if (f) {
            EXPECT_TRUE(driver.RunUntil([f] { return DemoPlayer::BoardIdle(f); }, 20000));
        }
        return Landmarks();
    }
    // Initialised when the fixture is built, before the driver member and any StartAt, so TearDown
    // restores the size from before the test.
    int width_ = Screen::width(), height_ = Screen::height();
    Driver driver;
};

TEST_P(ResizeTest, TheGameIsLaidOutAsOneStartedAtTheNewSize) {
    const Resize r = GetParam();
    const std::vector<Vector2> fresh = StartAt(r.w1, r.h1);
    StartAt(r.w0, r.h0);
    Screen::SetSize(r.w1, r.h1);
    driver.Frames(2);
    const std::vector<Vector2> resized = Landmarks();
    ASSERT_EQ(resized.size(), fresh.size());
    // Two board corners, three pieces and three buttons. Without this check two empty lists would
    // match and the loop would compare nothing.
    ASSERT_EQ(fresh.size(), 2u + 3u + 3u);
    for (size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_NEAR(resized[i].x, fresh[i].x, 1.0f) << "landmark " << i;
        EXPECT_NEAR(resized[i].y, fresh[i].y, 1.0f) << "landmark " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ResizeTest,
                         ::testing::Values(Resize{1080, 1920, 400, 1600}, Resize{400, 1600, 1000, 1000},
                                           Resize{720, 1280, 1280, 720}, Resize{1080, 2340, 360, 640}));
