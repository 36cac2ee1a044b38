/*
 * Builds a demonstration scene in code: a row of world sprites with a particle burst and an
 * animated word, and over it a canvas with texts, a grid of the art folder's pictures and sample
 * controls. BuildGallery works from back to front, since the canvas needs the camera and the
 * controls need the canvas. Small helpers create each UI object with its rectangle, picture or
 * text. A component added last receives two of the filled images and changes their fill every
 * frame.
 */
#include "app/Gallery.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Particles.h"
#include "engine/Skeleton.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/adaptation/AdaptationManager.h"

namespace app {
namespace {

using namespace engine;

// The cast is unchecked, so this is only for objects created with a RectTransform, as UiObject and
// the canvas do.
RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// Both anchors sit on the same point of the parent, so size is the real size and pos the offset
// from that point. With anchor {0.5, 1} and pos {0, -70} the object hangs 70 units below the
// middle of the parent's top edge.
GameObject* UiObject(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    auto* rt = Rt(go);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return go;
}

Image* AddImage(GameObject* go, const std::string& art, Image::Type type = Image::Type::Simple) {
    auto* img = go->AddComponent<Image>();
    img->SetSprite(art);
    img->type = type;
    return img;
}

Text* AddText(GameObject* go, const std::string& text, int size, TextAnchor align, Color color = Color::White()) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    // Labels lie over buttons; as raycast targets they would catch the presses meant for the
    // button below.
    t->raycastTarget = false;
    return t;
}

// Gives the names in the form Sprite and Image take them, without extension: "cell_blue.png"
// becomes "cell_blue". The comparison is case-sensitive, and a file called just ".png" is left out
// because its name would be empty.
std::vector<std::string> ArtNames() {
    std::vector<std::string> out;
    for (const std::string& name : Assets::List("art"))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) out.push_back(name.substr(0, name.size() - 4));
    return out;
}

// Spins a slider and a fill bar so the gallery moves when it runs in a window.
class GalleryMotion : public Component {
public:
    Ptr<Image> radial, bar;
    Ptr<Slider> slider;
    Ptr<SkeletonAnimation> word;
    float t = 0;
    void Update() override {
        t += Time::deltaTime();
        // Swings between 0 and 1, starting from 0.5, once in about 7.9 s (2π / 0.8).
        const float f = 0.5f + 0.5f * std::sin(t * 0.8f);
        if (radial) radial->fillAmount = f;
        // Runs against the ring and stays between 0.4 and 1, so the bar never empties: f = 0 gives
        // 1, f = 1 gives 0.4.
        if (bar) bar->fillAmount = 1 - f * 0.6f;
        if (word && !word->state().GetCurrent(0)) word->state().SetAnimation(0, "great", false);
    }
};

}  // namespace

void BuildGallery() {
    ConstructionScope scope;
    // Camera and background.
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = Color::FromBytes(38, 46, 92);
    camGo->AddComponent<VektaFramework::AdaptationCamera2D>();

    GameObject* bg = GameObject::Create("Background");
    auto* bgr = bg->AddComponent<SpriteRenderer>();
    bgr->sprite = Sprite::Load("game_bg");
    // Far below the orders used by the other sprites, so the background stays behind them.
    bgr->sortingOrder = -100;
    auto* fitter = camGo->AddComponent<VektaFramework::SpriteAdapter>();
    fitter->Members.push_back({bgr, VektaFramework::EFillModel::Full});

    // World sprites: a row of cells with markers, the rainbow cell and a particle burst.
    const char* cells[] = {"cell_blue", "cell_green", "cell_purple", "cell_red", "cell_yellow", "cell_rainbow"};
    // Paired with cells by index; an empty name means a cell without a marker. A new cell needs an
    // entry in both arrays and a higher loop bound.
    const char* markers[] = {"marker_yellow", "marker_red", "marker_blue", "marker_green", "marker_purple", ""};
    for (int i = 0; i < 6; ++i) {
        GameObject* c = GameObject::Create(cells[i]);
        // Six cells 0.74 apart run from x = -1.85 to -1.85 + 0.74 * 5 = 1.85, so the row is
        // centred on 0. Another count or spacing needs a new start value.
        c->transform()->SetLocalPosition({-1.85f + 0.74f * static_cast<float>(i), 3.95f, 0});
        auto* r = c->AddComponent<SpriteRenderer>();
        r->sprite = Sprite::Load(cells[i]);
        if (*markers[i]) {
            // As a child without a position of its own, the marker sits on the cell's centre; the
            // higher sorting order draws it on top.
            GameObject* m = GameObject::Create("marker", c->transform());
            auto* mr = m->AddComponent<SpriteRenderer>();
            mr->sprite = Sprite::Load(markers[i]);
            mr->sortingOrder = 1;
        }
    }
    GameObject* fx = GameObject::Create("Sparkles");
    fx->transform()->SetLocalPosition({2.75f, 3.95f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->sprite = Sprite::Load("particle_star");
    ps->loop = true;
    ps->duration = 1.2f;
    ps->bursts = {{0, 14}};
    ps->startSpeed = 1.4f;
    ps->startSpeedRandom = 0.6f;
    ps->startSize = 0.22f;
    // Shorter than the 1.2 s loop, so the stars of one round are gone before the next begins.
    ps->startLifetime = 1.1f;
    ps->startColor = Color::FromBytes(255, 230, 120);
    ps->sortingOrder = 5;
    GameObject* wordGo = GameObject::Create("Word");
    wordGo->transform()->SetLocalPosition({0, 3.15f, 0});
    wordGo->transform()->SetLocalScale({0.55f, 0.55f, 1});
    auto* word = wordGo->AddComponent<SkeletonAnimation>();
    word->AnimationName = "looping";
    word->loop = true;
    word->sprite = Sprite::Load("word_great");
    word->sortingOrder = 6;

    // The UI canvas.
    GameObject* canvasGo = GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    // In ScreenSpaceCamera mode the canvas is drawn through this camera. Its plane distance of 5
    // puts it halfway between the camera at z = -10 and the sprites at z = 0.
    canvas->worldCamera = cam;
    canvas->planeDistance = 5;
    canvasGo->AddComponent<CanvasScaler>();
    canvasGo->AddComponent<VektaFramework::AdaptationCanvas>();
    Transform* root = canvasGo->transform();

    GameObject* ribbon = UiObject("Title", root, {0.5f, 1}, {0, -70}, {520, 110});
    AddImage(ribbon, "title_ribbon")->preserveAspect = true;
    GameObject* title = UiObject("TitleText", ribbon->transform(), {0.5f, 0.5f}, {0, 8}, {460, 60});
    AddText(title, "Tumblestack", 40, TextAnchor::MiddleCenter)->fontStyle = FontStyle::Bold;
    GameObject* zh = UiObject("Chinese", root, {0.5f, 1}, {0, -150}, {680, 40});
    AddText(zh, "彩色方块 · 中文文字显示正常", 26, TextAnchor::MiddleCenter, Color::FromBytes(255, 236, 170));

    // Every picture of the art folder, in a grid.
    GameObject* panel = UiObject("ArtPanel", root, {0.5f, 0.5f}, {0, -40}, {700, 600});
    AddImage(panel, "panel_inset", Image::Type::Sliced)->color = Color(1, 1, 1, 0.9f);
    const auto names = ArtNames();
    const int cols = 12;
    const float cell = 54;
    // Rounds up: 25 names give (25 + 11) / 12 = 3 rows. An empty folder counts as one row.
    const int rows = std::max(1, static_cast<int>((names.size() + cols - 1) / cols));
    // Upper edge of the grid, measured from the panel's centre. Three rows give 81, which centres
    // them; from 12 rows on the limit of 300, half the panel's height, makes the grid start at the
    // panel's top edge.
    const float top = std::min(300.0f, rows * cell / 2);
    for (size_t i = 0; i < names.size(); ++i) {
        // Fills row by row: picture 25 lands in column 1 of row 2, both counted from 0.
        const int cx = static_cast<int>(i) % cols, cy = static_cast<int>(i) / cols;
        // The column offset is taken from the middle of the row, so centres run from -5.5 * 54 =
        // -297 to 297. Rows go down from half a cell below the top, and each picture is 6 units
        // smaller than its cell to leave a gap.
        GameObject* g =
            UiObject(names[i], panel->transform(), {0.5f, 0.5f},
                     {(static_cast<float>(cx) - (cols - 1) / 2.0f) * cell, top - cell / 2 - static_cast<float>(cy) * cell},
                     {cell - 6, cell - 6});
        AddImage(g, names[i])->preserveAspect = true;
    }

    // Controls.
    GameObject* play = UiObject("PlayButton", root, {0.5f, 0}, {-170, 250}, {300, 110});
    auto* playImg = AddImage(play, "btn_green", Image::Type::Sliced);
    auto* btn = play->AddComponent<Button>();
    btn->targetGraphic = playImg;
    AddText(UiObject("Label", play->transform(), {0.5f, 0.5f}, {0, 4}, {280, 80}), "Play", 40, TextAnchor::MiddleCenter)
        ->fontStyle = FontStyle::Bold;
    GameObject* shop = UiObject("ShopButton", root, {0.5f, 0}, {170, 250}, {300, 110});
    AddImage(shop, "btn_orange", Image::Type::Sliced);
    // GetComponent finds the image added just before, so the picture has to be added first.
    shop->AddComponent<Button>()->targetGraphic = shop->GetComponent<Image>();
    AddText(UiObject("Label", shop->transform(), {0.5f, 0.5f}, {0, 4}, {280, 80}), "商店 Shop", 36, TextAnchor::MiddleCenter)
        ->fontStyle = FontStyle::Bold;

    GameObject* sliderGo = UiObject("Slider", root, {0.5f, 0}, {-90, 150}, {420, 36});
    AddImage(sliderGo, "slider_track", Image::Type::Sliced);
    GameObject* fill = UiObject("Fill", sliderGo->transform(), {0, 0}, {0, 0}, {0, 0});
    // Replaces the point anchors from UiObject with a span over the track's left half and full
    // height. The zero size delta then means exactly as large as that span, not empty.
    Rt(fill)->SetAnchors({0, 0}, {0.5f, 1});
    Rt(fill)->SetSizeDelta({0, 0});
    Rt(fill)->SetAnchoredPosition({0, 0});
    // Fill and handle let presses through to the track, the object that carries the Slider.
    AddImage(fill, "slider_fill", Image::Type::Sliced)->raycastTarget = false;
    GameObject* handle = UiObject("Handle", sliderGo->transform(), {0.5f, 0.5f}, {0, 0}, {60, 60});
    AddImage(handle, "slider_handle")->raycastTarget = false;
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->fillRect = Rt(fill);
    slider->handleRect = Rt(handle);
    slider->SetValueWithoutNotify(0.65f);

    auto* group = root->gameObject()->AddComponent<ToggleGroup>();
    for (int i = 0; i < 2; ++i) {
        GameObject* tg =
            UiObject(i == 0 ? "ToggleOn" : "ToggleOff", root, {0.5f, 0}, {200 + 90.0f * static_cast<float>(i), 150}, {80, 44});
        // The off picture stays in place; the on picture lies over it as the toggle's graphic, so
        // switching only has to show or hide the upper one.
        AddImage(tg, "toggle_off");
        GameObject* on = UiObject("On", tg->transform(), {0.5f, 0.5f}, {0, 0}, {80, 44});
        AddImage(on, "toggle_on")->raycastTarget = false;
        auto* toggle = tg->AddComponent<Toggle>();
        toggle->graphic = on->GetComponent<Image>();
        // Only the first toggle starts on, which suits a group where one choice is active at a
        // time.
        toggle->SetIsOnWithoutNotify(i == 0);
        toggle->SetGroup(group);
    }

    GameObject* barGo = UiObject("Progress", root, {0.5f, 0}, {-90, 75}, {420, 40});
    AddImage(barGo, "progress_bg", Image::Type::Sliced);
    // Eight units smaller than its background each way, which leaves a 4-unit border around the
    // fill.
    GameObject* barFill = UiObject("Fill", barGo->transform(), {0.5f, 0.5f}, {0, 0}, {412, 32});
    auto* barImg = AddImage(barFill, "progress_fill", Image::Type::Filled);
    barImg->fillMethod = Image::FillMethod::Horizontal;
    // Matches the motion's starting point, 1 - 0.5 * 0.6 = 0.7, so the bar does not jump when the
    // animation begins.
    barImg->fillAmount = 0.7f;
    GameObject* ring = UiObject("Ring", root, {0.5f, 0}, {245, 75}, {90, 90});
    AddImage(ring, "countdown_ring_bg");
    GameObject* ringFill = UiObject("Fill", ring->transform(), {0.5f, 0.5f}, {0, 0}, {90, 90});
    // The Filled type is what makes fillAmount cut the picture; the full ring below it stays
    // visible as the empty part.
    auto* radial = AddImage(ringFill, "countdown_ring", Image::Type::Filled);
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillOrigin = 2;
    radial->fillAmount = 0.75f;

    // Added once the images exist. From its first Update it overwrites the fill amounts set above.
    auto* motion = canvasGo->AddComponent<GalleryMotion>();
    motion->radial = radial;
    motion->bar = barImg;
    motion->slider = slider;
}

}  // namespace app
