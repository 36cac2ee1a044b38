// UI rectangles, canvas scaling, hit testing, pointer events and the controls.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/Driver.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "services/ui/CanvasExtensions.h"

using namespace engine;

namespace {

RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

GameObject* Ui(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size,
               Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Rt(go)->SetPivot(pivot);
    Rt(go)->SetAnchors(anchorMin, anchorMax);
    Rt(go)->SetSizeDelta(size);
    Rt(go)->SetAnchoredPosition(pos);
    return go;
}

// An overlay canvas in screen pixels (no scaler) over a 1080 x 1920 screen.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
        root = canvasGo->transform();
    }
    Image* Box(const std::string& name, Vector2 centre, Vector2 size, Transform* parent = nullptr) {
        GameObject* go = Ui(name, parent ? parent : root, {0, 0}, {0, 0}, centre, size);
        return go->AddComponent<Image>();
    }
    std::vector<std::string> NamesAt(Vector2 p) {
        std::vector<std::string> out;
        for (auto& r : EventSystem::RaycastAll(p)) out.push_back(r.gameObject->name());
        return out;
    }
    Driver driver;
    GameObject* canvasGo;
    Canvas* canvas;
    Transform* root;
};

struct RectCase {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect expectRect;  // local rect
    Vector2 expectCentreInParent;
};

TEST(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    Driver d;
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}, {0, 0}},
        {"lower-left corner pivot",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 20},
         {100, 50},
         {0, 0, 100, 50},
         {-200 + 10 + 50, -100 + 20 + 25}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-190, -90, 380, 180}, {0, 0}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 40}, {-200, -40, 400, 40}, {0, 100 - 5 - 20}},
        {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -100, 200, 200}, {100, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::CreateWith<RectTransform>("Parent");
        Rt(parent)->SetSizeDelta({400, 200});
        GameObject* child = Ui("Child", parent->transform(), c.anchorMin, c.anchorMax, c.pos, c.size, c.pivot);
        const Rect r = Rt(child)->rect();
        EXPECT_FLOAT_EQ(r.x, c.expectRect.x);
        EXPECT_FLOAT_EQ(r.y, c.expectRect.y);
        EXPECT_FLOAT_EQ(r.width, c.expectRect.width);
        EXPECT_FLOAT_EQ(r.height, c.expectRect.height);
        Vector3 corners[4];
        Rt(child)->GetWorldCorners(corners);
        EXPECT_NEAR((corners[0].x + corners[2].x) / 2, c.expectCentreInParent.x, 1e-3);
        EXPECT_NEAR((corners[0].y + corners[2].y) / 2, c.expectCentreInParent.y, 1e-3);
        EXPECT_NEAR(Rt(child)->anchoredPosition().x, c.pos.x, 1e-4);
        EXPECT_NEAR(Rt(child)->anchoredPosition().y, c.pos.y, 1e-4);
        Object::DestroyImmediate(parent);
    }
}

TEST(RectTransformTest, AnchoredPositionSurvivesAParentResize) {
    Driver d;
    GameObject* parent = GameObject::CreateWith<RectTransform>("Parent");
    Rt(parent)->SetSizeDelta({400, 200});
    // Pinned 30 units below the top edge.
    GameObject* child = Ui("Child", parent->transform(), {0.5f, 1}, {0.5f, 1}, {0, -30}, {50, 20});
    Rt(parent)->SetSizeDelta({400, 600});
    SyncRectTree(parent->transform());
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 300 - 30);
    EXPECT_FLOAT_EQ(Rt(child)->anchoredPosition().y, -30);
    // A tween-like move of the local position shows in the anchored position.
    child->transform()->SetLocalPosition({5, 250, 0});
    EXPECT_FLOAT_EQ(Rt(child)->anchoredPosition().y, -50);
    EXPECT_FLOAT_EQ(Rt(child)->anchoredPosition().x, 5);
}

// The layout pass works each rectangle out on the way down: a stretched panel, a plain transform
// between two UI levels, and a pinned grandchild still land where their anchors say.
TEST(RectTransformTest, TheLayoutPassFollowsAResizeDownEveryLevel) {
    Driver d;
    GameObject* top = GameObject::CreateWith<RectTransform>("Top");
    Rt(top)->SetSizeDelta({400, 200});
    // Stretched with a 10 inset, its own rectangle follows the top's.
    GameObject* panel = Ui("Panel", top->transform(), {0, 0}, {1, 1}, {0, 0}, {-20, -20});
    // Pinned 5 below the panel's top edge and 8 from its right edge.
    GameObject* badge = Ui("Badge", panel->transform(), {1, 1}, {1, 1}, {-8, -5}, {30, 10}, {1, 1});
    // Below a plain transform: no UI parent, so its anchors refer to an empty rectangle.
    GameObject* plain = GameObject::Create("Plain", panel->transform());
    GameObject* loose = Ui("Loose", plain->transform(), {1, 1}, {1, 1}, {3, 4}, {10, 10});

    Rt(top)->SetSizeDelta({800, 600});
    SyncRectTree(top->transform());
    EXPECT_FLOAT_EQ(Rt(panel)->rect().width, 780);
    EXPECT_FLOAT_EQ(Rt(panel)->rect().height, 580);
    // The badge's pivot (its upper right corner) sits at the panel's corner less the offsets.
    EXPECT_FLOAT_EQ(badge->transform()->localPosition().x, 390 - 8);
    EXPECT_FLOAT_EQ(badge->transform()->localPosition().y, 290 - 5);
    EXPECT_FLOAT_EQ(Rt(badge)->anchoredPosition().x, -8);
    EXPECT_FLOAT_EQ(Rt(badge)->anchoredPosition().y, -5);
    EXPECT_FLOAT_EQ(loose->transform()->localPosition().x, 3);
    EXPECT_FLOAT_EQ(loose->transform()->localPosition().y, 4);

    // Back to the first size, then a pass over the panel alone (its parent's rectangle unknown).
    Rt(top)->SetSizeDelta({400, 200});
    SyncRectTree(panel->transform());
    EXPECT_FLOAT_EQ(badge->transform()->localPosition().x, 190 - 8);
    EXPECT_FLOAT_EQ(badge->transform()->localPosition().y, 90 - 5);
}

struct ScaleCase {
    CanvasScaler::ScreenMatchMode mode;
    float match;
    Vector2 screen;
    float expect;
};

TEST(CanvasScalerTest, ScaleFactorFollowsTheMatchMode) {
    using M = CanvasScaler::ScreenMatchMode;
    const ScaleCase cases[] = {
        {M::MatchWidthOrHeight, 0, {1080, 2340}, 1.5f},                // width 1080 / 720
        {M::MatchWidthOrHeight, 1, {1080, 2340}, 2340.0f / 1280},      // height
        {M::MatchWidthOrHeight, 0.5f, {1440, 1280}, std::sqrt(2.0f)},  // geometric mean of 2 and 1
        {M::Expand, 0, {1080, 2340}, 1.5f},                            // the smaller ratio: all fits
        {M::Expand, 0, {1536, 2048}, 1.6f},
        {M::Shrink, 0, {1536, 2048}, 1536.0f / 720},
    };
    for (const auto& c : cases) {
        CanvasScaler s;
        s.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        s.referenceResolution = {720, 1280};
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.expect, 1e-4) << static_cast<int>(c.mode) << " " << c.screen.x;
    }
}

TEST_F(UiTest, RootCanvasFillsTheScreenInReferenceUnits) {
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    Screen::SetSize(1080, 2340);
    canvas->UpdateLayout();
    const Rect r = Rt(canvasGo)->rect();
    EXPECT_NEAR(r.width, 720, 1e-3);
    EXPECT_NEAR(r.height, 1560, 1e-3);
    // A full-screen child covers the screen's pixels exactly.
    GameObject* full = Ui("Full", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Canvas::UpdateAllLayouts();
    Vector3 c[4];
    Rt(full)->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 0, 1e-2);
    EXPECT_NEAR(c[0].y, 0, 1e-2);
    EXPECT_NEAR(c[2].x, 1080, 1e-2);
    EXPECT_NEAR(c[2].y, 2340, 1e-2);
}

// A canvas whose rectangles saw no change since its last layout pass skips the next one. Every
// kind of change must still lay the tree out again: after each, the canvas's pass leaves every
// rectangle exactly where a full pass over the tree puts it, and the pinned badge has moved.
TEST_F(UiTest, EveryChangeThatMovesARectangleLaysTheCanvasOutAgain) {
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720, 1280};
    Screen::SetSize(1080, 1920);
    GameObject* panel = Ui("Panel", root, {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    GameObject* other = Ui("Other", root, {0, 0}, {0, 0}, {100, 100}, {120, 80});
    GameObject* holder = Ui("Holder", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    GameObject* inner = Ui("Inner", holder->transform(), {0, 0}, {1, 1}, {0, 0}, {-10, -10});
    GameObject* badge = Ui("Badge", inner->transform(), {1, 1}, {1, 1}, {-5, -5}, {20, 20}, {1, 1});
    const std::vector<GameObject*> nodes{canvasGo, panel, other, holder, inner, badge};
    auto positions = [&] {
        std::vector<Vector3> out;
        for (auto* n : nodes) out.push_back(n->transform()->localPosition());
        return out;
    };
    auto badgeWorld = [&] { return badge->transform()->position(); };

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the screen resized", [] { Screen::SetSize(1080, 2340); }},
        {"the scaler's reference changed",
         [&] {
             scaler->referenceResolution = {800, 1280};
         }},
        {"a size",
         [&] {
             Rt(holder)->SetSizeDelta({360, 300});
         }},
        {"anchors",
         [&] {
             Rt(holder)->SetAnchors({0.5f, 0.6f}, {0.5f, 0.6f});
         }},
        {"a pivot",
         [&] {
             Rt(inner)->SetPivot({0, 0});
         }},
        {"a size along an axis", [&] { Rt(holder)->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 200); }},
        {"an offset",
         [&] {
             Rt(inner)->SetOffsetMax({-30, -30});
         }},
        {"a new parent", [&] { holder->transform()->SetParent(other->transform(), false); }},
        {"a hidden parent resized, then shown",
         [&] {
             other->SetActive(false);
             Rt(other)->SetSizeDelta({200, 160});
             Canvas::UpdateAllLayouts();
             other->SetActive(true);
         }},
        {"stretched to fill", [&] { Rt(holder)->FillParent(); }},
    };
    Canvas::UpdateAllLayouts();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 before = badgeWorld();
        c.change();
        Canvas::UpdateAllLayouts();
        const auto laidOut = positions();
        SyncRectTree(root);  // the full pass
        EXPECT_EQ(positions(), laidOut);
        EXPECT_FALSE(badgeWorld() == before);
        // Nothing changed since: the pass moves nothing.
        Canvas::UpdateAllLayouts();
        EXPECT_EQ(positions(), laidOut);
    }
}

// A clipping rectangle cuts what is drawn below it, from the frame it is added in (the first in
// the scene too) until it is removed.
TEST_F(UiTest, AClippingRectangleCutsTheGraphicsBelowItWhileItIsThere) {
    Screen::SetSize(64, 64);
    auto backend = MakeSoftwareBackend(64, 64);
    ASSERT_TRUE(backend->drawsPixels());
    auto red = [&](int x, int y) {
        FrameRenderer::Draw(*backend);
        std::vector<std::uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(backend->ReadPixels(rgba, w, h));
        return rgba.at((static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4) > 200;
    };
    GameObject* view = Ui("View", root, {0, 0}, {0, 0}, {32, 32}, {20, 20});
    Image* big = Box("Big", {10, 10}, {60, 60}, view->transform());
    big->color = Color(1, 0, 0, 1);
    EXPECT_TRUE(red(32, 32));
    EXPECT_TRUE(red(3, 3));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto* mask = view->AddComponent<RectMask2D>();
        EXPECT_TRUE(red(32, 32));
        EXPECT_FALSE(red(3, 3));
        Object::DestroyImmediate(mask);
        EXPECT_TRUE(red(3, 3));
    }
}

TEST_F(UiTest, HitTestingListsEveryGraphicUnderThePointerTopmostFirst) {
    Box("Back", {500, 500}, {400, 400});
    Box("Front", {500, 500}, {100, 100});
    auto* ignored = Box("NoRaycast", {500, 500}, {100, 100});
    ignored->raycastTarget = false;
    EXPECT_EQ(NamesAt({500, 500}), (std::vector<std::string>{"Front", "Back"}));
    EXPECT_EQ(NamesAt({350, 350}), (std::vector<std::string>{"Back"}));
    EXPECT_TRUE(NamesAt({900, 900}).empty());

    // A canvas sorted later lies above.
    GameObject* top = GameObject::CreateWith<RectTransform>("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Box("Overlay", {500, 500}, {50, 50}, top->transform());
    EXPECT_EQ(NamesAt({500, 500}).front(), "Overlay");

    // Groups that block no raycasts and hidden objects are not hit.
    top->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(NamesAt({500, 500}).front(), "Front");
    GameObject::Find("Front")->SetActive(false);
    EXPECT_EQ(NamesAt({500, 500}), (std::vector<std::string>{"Back"}));
}

TEST_F(UiTest, PointerOverUiFollowsThePointer) {
    Box("Panel", {200, 200}, {100, 100});
    driver.PointerMove({200, 200});
    driver.Frame();
    EXPECT_TRUE(VektaFramework::CanvasExtensions::IsPointerOverUIObject());
    driver.PointerMove({600, 600});
    driver.Frame();
    EXPECT_FALSE(VektaFramework::CanvasExtensions::IsPointerOverUIObject());
}

// A transparent overlay that hands each tap to what lies under it.
struct PassThrough : Component, IPointerClickHandler {
    int forwarded = 0;
    void OnPointerClick(PointerEventData& e) override {
        for (auto& r : EventSystem::RaycastAll(e.position)) {
            if (r.gameObject == gameObject()) continue;
            if (EventSystem::ExecuteClick(r.gameObject, e)) ++forwarded;
            break;
        }
    }
};

TEST_F(UiTest, ButtonsClickOnReleaseOverThemselvesAndOverlaysCanPassTapsOn) {
    auto* img = Box("Button", {300, 300}, {200, 100});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add(Delegate<void()>::Lambda([&] { ++clicks; }));

    driver.Tap({300, 300});
    EXPECT_EQ(clicks, 1);

    // Pressed on the button, released elsewhere: no click.
    driver.PointerDown({300, 300});
    driver.Frame();
    driver.PointerMove({800, 800});
    driver.Frame();
    driver.PointerUp({800, 800});
    driver.Frame();
    EXPECT_EQ(clicks, 1);

    button->interactable = false;
    driver.Tap({300, 300});
    EXPECT_EQ(clicks, 1);
    button->interactable = true;

    // An overlay above everything takes the tap first and forwards it.
    auto* overlay = Box("Overlay", {540, 960}, {1080, 1920});
    overlay->color = Color::Clear();
    auto* pass = overlay->gameObject()->AddComponent<PassThrough>();
    driver.Tap({300, 300});
    EXPECT_EQ(pass->forwarded, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, SliderFollowsThePointerAndTogglesOfAGroupExcludeEachOther) {
    auto* track = Box("Slider", {540, 500}, {400, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.Add(Delegate<void(float)>::Lambda([&](float v) { seen.push_back(v); }));
    driver.PointerDown({440, 500});  // a quarter along
    driver.Frame();
    EXPECT_NEAR(slider->value(), 0.25f, 1e-3);
    driver.PointerMove({740, 500});  // past the end
    driver.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    driver.PointerUp({740, 500});
    driver.Frame();
    EXPECT_EQ(seen.size(), 2u);
    slider->wholeNumbers = true;
    slider->maxValue = 10;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->value(), 3);

    auto* group = root->gameObject()->AddComponent<ToggleGroup>();
    Toggle* t[3];
    for (int i = 0; i < 3; ++i) {
        t[i] = Box("T" + std::to_string(i), {100 + 200.0f * i, 1500}, {100, 100})->gameObject()->AddComponent<Toggle>();
        t[i]->SetIsOnWithoutNotify(i == 0);
        t[i]->SetGroup(group);
    }
    driver.Tap({500, 1500});
    EXPECT_FALSE(t[0]->isOn());
    EXPECT_FALSE(t[1]->isOn());
    EXPECT_TRUE(t[2]->isOn());
    // The only toggle on stays on when tapped (the group needs one).
    driver.Tap({500, 1500});
    EXPECT_TRUE(t[2]->isOn());
    group->allowSwitchOff = true;
    driver.Tap({500, 1500});
    EXPECT_FALSE(group->AnyTogglesOn());
}

float MeshArea(const UIMesh& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vector2 p = m.vertices[static_cast<size_t>(m.indices[i])].pos,
                      q = m.vertices[static_cast<size_t>(m.indices[i + 1])].pos,
                      r = m.vertices[static_cast<size_t>(m.indices[i + 2])].pos;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

TEST_F(UiTest, FilledImagesCoverTheirFillAmount) {
    auto* img = Box("Bar", {500, 500}, {200, 100});
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float area;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, 5000}, {Image::FillMethod::Horizontal, 1, 0.5f, 10000},
        {Image::FillMethod::Vertical, 0, 1.0f, 20000},   {Image::FillMethod::Radial360, 2, 0.5f, 10000},
        {Image::FillMethod::Radial360, 0, 0.125f, 1250},  // inside a 2:1 box the first eighth is a smaller wedge
        {Image::FillMethod::Radial360, 0, 0.0f, 0},
    };
    for (const auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        UIMesh m;
        img->PopulateMesh(m);
        if (c.method == Image::FillMethod::Radial360 && c.origin == 0 && c.amount == 0.125f) {
            // 45 degrees from straight down in a 200 x 100 box: a triangle of 50 x 50 / 2.
            EXPECT_NEAR(MeshArea(m), 1250, 1);
        } else {
            EXPECT_NEAR(MeshArea(m), c.area, 1) << static_cast<int>(c.method) << " " << c.amount;
        }
    }
    // The left half of a horizontal fill from the left keeps the left half of the picture.
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->fillAmount = 0.5f;
    UIMesh m;
    img->PopulateMesh(m);
    float maxU = 0;
    for (auto& v : m.vertices) maxU = std::max(maxU, v.uv.x);
    EXPECT_FLOAT_EQ(maxU, 0.5f);
}

TEST_F(UiTest, ChineseTextsPickTheChineseFont) {
    EXPECT_TRUE(Fonts::NeedsCjk("新纪录"));
    EXPECT_TRUE(Fonts::NeedsCjk("Score 分数"));
    EXPECT_FALSE(Fonts::NeedsCjk("Score 123 é"));
    const std::string latin = Fonts::FontFile(false), cjk = Fonts::FontFile(true);
    ASSERT_FALSE(latin.empty());
    ASSERT_FALSE(cjk.empty());
    EXPECT_NE(latin, cjk);
    // A Chinese label renders at a sensible size (boxes of the Latin font would be narrow).
    GameObject* go = Ui("Label", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100});
    auto* t = go->AddComponent<Text>();
    t->fontSize = 40;
    t->text = "新纪录";
    EXPECT_GT(t->preferredWidth(), 100);
    EXPECT_GT(t->preferredHeight(), 30);
}

}  // namespace
