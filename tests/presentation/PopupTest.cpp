// The popup manager and the popup life cycle, with and without the open/close animation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/Prefabs.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Animator.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "framework/popup/PopupManager.h"
#include "support/TempFolder.h"

using namespace engine;
using namespace VektaFramework;

namespace {

// Records its hooks.
class PlainPopup : public PopupBase {
public:
    int enables = 0, animEnds = 0, closes = 0;
    // No real frame is numbered -1, and activeAtClose likewise starts at the value the tests do
    // not expect, so a hook that never ran cannot pass for one that did.
    long long animEndFrame = -1;
    bool activeAtClose = true;

protected:
    void OnEnableProc() override { ++enables; }
    void OnPopAnimEnd() override {
        ++animEnds;
        animEndFrame = Time::frameCount();
    }
    void OnClose() override {
        ++closes;
        // Read before the base hook runs, so it shows the state in which OnClose was entered.
        activeAtClose = gameObject()->activeSelf();
        PopupBase::OnClose();
    }
};
// These types add nothing of their own. Show<T>() finds its popup by type, so each one gives a
// test a separate popup to open beside the others.
class AnimatedPopup : public PlainPopup {};
class OtherPopup : public PlainPopup {};
class Tips : public PopupBase {};
class ClickEffect : public PopupBase {};
// Left out of both the resource list and the registrations in SetUp, so that showing it has to
// fail.
class MissingPopup : public PopupBase {};
class DimPopup : public PlainPopup {
public:
    // Set in the constructor, so the flag already holds when the component has just been added.
    DimPopup() { backdrop = true; }
};
class TopDimPopup : public DimPopup {};

class PopupTest : public ::testing::Test {
protected:
    // A popup needs its name in ResManager.json and a builder registered under the same name.
    // Both, and the asset path, are in place before a test first calls M(). A new popup type has
    // to be added in both places.
    void SetUp() override {
        dir.Write(
            "Resources/ResManager.json",
            R"({"dic":[{"key":"GameObject","values":["PlainPopup","AnimatedPopup","OtherPopup","Tips","ClickEffect","DimPopup","TopDimPopup"]}]})");
        Application::SetAssetPath(dir.str());
        Prefabs::RegisterUI("PlainPopup", [](GameObject* r) { r->AddComponent<PlainPopup>(); });
        Prefabs::RegisterUI("OtherPopup", [](GameObject* r) { r->AddComponent<OtherPopup>(); });
        Prefabs::RegisterUI("Tips", [](GameObject* r) { r->AddComponent<Tips>(); });
        Prefabs::RegisterUI("DimPopup", [](GameObject* r) { r->AddComponent<DimPopup>(); });
        Prefabs::RegisterUI("TopDimPopup", [](GameObject* r) { r->AddComponent<TopDimPopup>(); });
        Prefabs::RegisterUI("ClickEffect", [](GameObject* r) { r->AddComponent<ClickEffect>(); });
        Prefabs::RegisterUI("AnimatedPopup", [](GameObject* r) {
            // The Animator goes on first, so it is already there when the popup component is
            // added. Each state lasts 0.1 s, which the waits in the tests are chosen to exceed.
            auto* a = r->AddComponent<Animator>();
            a->states = {{"Open", 0.1f}, {"Close", 0.1f}};
            r->AddComponent<AnimatedPopup>();
        });
    }
    // Runs while driver and dir still exist. They are destroyed afterwards in reverse order, so
    // the asset folder outlives the driver.
    void TearDown() override { World::Reset(); }
    PopupManager* M() { return PopupManager::Instance(); }
    TempFolder dir{"ts-popup-assets"};
    Driver driver;
};

TEST_F(PopupTest, ManagerMakesItsCameraAndCanvas) {
    auto* m = M();
    ASSERT_TRUE(m->uiCamera);
    ASSERT_TRUE(m->dialogCanvas);
    Camera* cam = m->uiCamera.get();
    EXPECT_EQ(cam->gameObject()->name(), "Camera");
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth);
    EXPECT_EQ(cam->depth, 10);
    EXPECT_EQ(cam->farClipPlane, 10);
    // 1024 is 1 << 10, the bit of layer 10, on which the canvas is expected below. Changing one
    // without the other would hide the popups from their camera.
    EXPECT_EQ(cam->cullingMask, 1024);
    Canvas* c = m->dialogCanvas.get();
    EXPECT_EQ(c->gameObject()->name(), "Canvas");
    EXPECT_EQ(c->renderMode, RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(c->worldCamera.get(), cam);
    // The canvas plane has to lie nearer than the camera's far plane at 10.
    EXPECT_EQ(c->planeDistance, 5);
    EXPECT_EQ(c->sortingOrder, 6);
    EXPECT_EQ(c->gameObject()->layer(), 10);
    auto* s = c->GetComponent<CanvasScaler>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->screenMatchMode, CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_EQ(s->referenceResolution, (Vector2{720, 1280}));
    EXPECT_EQ(cam->transform()->parent(), m->transform());
    EXPECT_EQ(c->transform()->parent(), m->transform());
    driver.Frame();
    // 6.4 is half the reference height of 1280 divided by 100. The screen has the same 9:16 shape
    // as 720 x 1280, so Expand adds no height.
    EXPECT_NEAR(cam->orthographicSize, 6.4f, 1e-4);  // 1080 x 1920 is the design's shape
}

TEST_F(PopupTest, ShowingAgainReusesThePooledPopupAndBringsItToTheFront) {
    auto* a = M()->Show<PlainPopup>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "PlainPopup");
    auto* b = M()->Show<OtherPopup>();
    ASSERT_NE(b, nullptr);
    driver.Frame();
    EXPECT_GT(b->transform()->GetSiblingIndex(), a->transform()->GetSiblingIndex());
    // The same pointer shows that the pooled object was reused, and its sibling index then has to
    // pass that of b.
    EXPECT_EQ(M()->Show<PlainPopup>(), a);
    EXPECT_GT(a->transform()->GetSiblingIndex(), b->transform()->GetSiblingIndex());
    EXPECT_EQ(a->enables, 1);  // still visible: no second appearance
    // It fills its parent.
    auto* rt = dynamic_cast<RectTransform*>(a->transform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(rt->anchorMax(), (Vector2{1, 1}));
    // Closing the top one leaves the other as it was.
    a->ClickClose();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_TRUE(b->gameObject()->activeSelf());
    EXPECT_EQ(b->closes, 0);
    M()->Show<PlainPopup>();
    // Closing only deactivated the object, so a is still valid, and showing it again enables that
    // same object a second time.
    EXPECT_EQ(a->enables, 2);
}

TEST_F(PopupTest, WithoutAnimatorItOpensAndClosesAtOnce) {
    int listened = 0;
    bool hiddenWhenListened = false;
    auto* p = M()->Show<PlainPopup>();
    p->SetCloseListener([&] {
        ++listened;
        // Noted inside the listener, because after ClickClose returns it could no longer be told
        // whether hiding came before or after the call.
        hiddenWhenListened = !p->gameObject()->activeSelf();
    });
    EXPECT_EQ(p->animEnds, 1);
    // No frame has run since Show, so the opening finished inside that call.
    EXPECT_EQ(p->animEndFrame, Time::frameCount());
    p->ClickClose();
    EXPECT_EQ(p->closes, 1);
    // The popup is hidden before OnClose runs, so the hook already sees it inactive.
    EXPECT_FALSE(p->activeAtClose);
    EXPECT_EQ(listened, 1);
    EXPECT_TRUE(hiddenWhenListened);
}

TEST_F(PopupTest, WithAnimatorItStaysUntilTheCloseStateEndsAndClosesOnce) {
    auto* p = M()->Show<AnimatedPopup>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->animEnds, 0);
    // Twice the length of the Open state, so its end has surely been noticed.
    driver.Seconds(0.2f);
    EXPECT_EQ(p->animEnds, 1);
    int listened = 0;
    p->SetCloseListener([&] { ++listened; });
    p->ClickClose();
    p->ClickClose();  // a double tap closes once
    // Two frames are shorter than the 0.1 s Close state: the flag has dropped, but the popup must
    // still be visible.
    driver.Frames(2);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_FALSE(p->animator->GetBool("IsOpen"));
    driver.Seconds(0.3f);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->closes, 1);
    EXPECT_EQ(listened, 1);
    // Shown again, the animator is back at its defaults.
    M()->Show<AnimatedPopup>();
    EXPECT_TRUE(p->animator->GetBool("IsOpen"));
}

TEST_F(PopupTest, ReopeningWhileClosingKeepsThePopup) {
    auto* p = M()->Show<AnimatedPopup>();
    driver.Seconds(0.2f);
    p->ClickClose();
    driver.Frame();
    // Raising the flag again before the Close state ends calls the close off: the popup is neither
    // hidden nor told OnClose, even long after the state would have ended.
    p->animator->SetBool("IsOpen", true);
    driver.Seconds(0.5f);
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->closes, 0);
}

TEST_F(PopupTest, IsShowingIgnoresTipsAndClickEffect) {
    EXPECT_FALSE(M()->IsShowing());
    M()->Show<Tips>();
    M()->Show<ClickEffect>();
    EXPECT_FALSE(M()->IsShowing());
    auto* p = M()->Show<PlainPopup>();
    EXPECT_TRUE(M()->IsShowing());
    p->ClickClose();
    // The hidden popup stays in the pool, so being pooled must not count as showing.
    EXPECT_FALSE(M()->IsShowing());
}

TEST_F(PopupTest, HideAllSkipsCloseListenersAndCloseDialogClosesByName) {
    int listened = 0;
    auto* a = M()->Show<PlainPopup>();
    auto* b = M()->Show<OtherPopup>();
    a->SetCloseListener([&] { ++listened; });
    b->SetCloseListener([&] { ++listened; });
    M()->HideAllDialog();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    EXPECT_EQ(listened, 0);
    // Hiding everything is not closing: neither the listeners nor OnClose run.
    EXPECT_EQ(a->closes + b->closes, 0);

    M()->Show<PlainPopup>();
    M()->Show<OtherPopup>();
    M()->CloseDialog("OtherPopup");
    EXPECT_TRUE(a->gameObject()->activeSelf());
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // The listeners set before HideAllDialog are still attached to the reused popups. Only
    // OtherPopup is closed by name here, so exactly one of them fires.
    EXPECT_EQ(listened, 1);
}

TEST_F(PopupTest, MissingTemplateGivesNoneAndPoolsNothing) {
    EXPECT_EQ(M()->Show<MissingPopup>(), nullptr);
    // The failed attempt must not leave even an empty entry under that name.
    EXPECT_EQ(M()->_dialogPool.count("MissingPopup"), 0u);
}

TEST_F(PopupTest, PopupsAreHitOnThePopupCanvas) {
    auto* p = M()->Show<PlainPopup>();
    // The popup has no graphic of its own to hit. It fills its parent, so this image covers the
    // screen centre at 540, 960, and being half transparent does not let the touch through.
    auto* img = p->gameObject()->AddComponent<Image>();
    img->color = Color(0, 0, 0, 0.5f);
    driver.Frame();
    auto hits = EventSystem::RaycastAll({540, 960});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject, p->gameObject());
}

TEST_F(PopupTest, OneBackdropSitsRightBehindTheTopmostDialogThatAsksForIt) {
    Image* dim = M()->backdropImage.get();
    ASSERT_TRUE(dim);
    auto behind = [&](PopupBase* p) {
        // Exactly one place behind, not just somewhere behind: any popup in between would be left
        // undimmed.
        return dim->gameObject()->activeSelf() && dim->transform()->GetSiblingIndex() + 1 == p->transform()->GetSiblingIndex();
    };
    // An overlay without a backdrop leaves the game undimmed.
    M()->Show<PlainPopup>();
    driver.Frame();
    EXPECT_FALSE(dim->gameObject()->activeSelf());
    auto* low = M()->Show<DimPopup>();
    // Checked without running a frame, so Show itself places the backdrop. After a close, the
    // checks wait for the next frame.
    EXPECT_TRUE(behind(low));
    auto* top = M()->Show<TopDimPopup>();
    EXPECT_TRUE(behind(top));  // the lower dialog is dimmed along with the game
    M()->Show<Tips>();
    driver.Frame();
    // Tips is now in front but asks for no backdrop, so the backdrop stays with the dialog that
    // does.
    EXPECT_TRUE(behind(top));
    // Closing the top dialog hands the backdrop down; closing the last one removes it.
    top->ClickClose();
    driver.Frame();
    EXPECT_TRUE(behind(low));
    M()->Show<DimPopup>();  // showing again (still visible) changes nothing
    EXPECT_TRUE(behind(low));
    low->ClickClose();
    driver.Frame();
    // PlainPopup and Tips are still visible here; popups that do not ask for a backdrop do not
    // keep it.
    EXPECT_FALSE(dim->gameObject()->activeSelf());
    // HideAllDialog takes it away too.
    M()->Show<TopDimPopup>();
    M()->HideAllDialog();
    driver.Frame();
    EXPECT_FALSE(dim->gameObject()->activeSelf());
}

TEST_F(PopupTest, TheBackdropDimsTheWholeScreenAndTakesTheTouches) {
    // A white game under the popup camera, drawn into pixels.
    GameObject* camGo = GameObject::Create("Main Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::White();
    cam->orthographic = true;
    cam->orthographicSize = 6.4f;
    auto backend = MakeSoftwareBackend(270, 480);
    ASSERT_TRUE(backend->drawsPixels());
    // Draws afresh on each call and returns the red byte of one pixel, which is enough for a white
    // or grey picture. With w = 270, pixel (2, 477) starts at (477 * 270 + 2) * 4 = 515168.
    auto pixel = [&](int x, int y) {
        FrameRenderer::Draw(*backend);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->ReadPixels(rgba, w, h));
        return static_cast<int>(rgba.at((static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4));
    };
    // Matches the backend's size, so screen and pixel coordinates agree.
    Screen::SetSize(270, 480);
    // Makes the popup camera before the first picture, so the white reading also shows that this
    // camera does not paint over the game.
    M();
    driver.Frame();
    EXPECT_EQ(pixel(2, 2), 255);
    M()->Show<DimPopup>();
    driver.Frame();
    // Every corner is darkened to a little below half.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{267, 2}, std::pair{2, 477}, std::pair{267, 477}}) {
        // The points lie two pixels in from each edge: 269 - 2 = 267 and 479 - 2 = 477.
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const int v = pixel(x, y);
        // From 255, the accepted range is roughly a quarter to a half of full brightness.
        EXPECT_GT(v, 60);
        EXPECT_LT(v, 130);
    }
    auto hits = EventSystem::RaycastAll({5, 5});
    ASSERT_FALSE(hits.empty());
    // DimPopup has no graphic, so the first hit near the corner is the backdrop, which keeps the
    // touch from what lies behind it.
    EXPECT_EQ(hits.front().gameObject, M()->backdropImage->gameObject());
}

}  // namespace
