#include "support/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace layout {
namespace {

// Overlaps smaller than this (pixels, each way) are anti-aliasing and rims, not faults.
constexpr float kSlack = 2.5f;

engine::Canvas* RootCanvas(engine::Transform* t) {
    engine::Canvas* found = nullptr;
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<engine::Canvas>()) found = c;
    return found ? found->rootCanvas() : nullptr;
}

// The object right under the root canvas that holds `t` (a popup, the main screen).
engine::Transform* Layer(engine::Transform* t) {
    engine::Transform* layer = t;
    for (; t; t = t->parent()) {
        if (t->parent() && t->parent()->gameObject()->GetComponent<engine::Canvas>() && !t->parent()->parent()) return t;
        layer = t;
    }
    return layer;
}

engine::Rect ToScreen(engine::Transform* t, engine::Canvas* canvas, const engine::Rect& local) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vector2 p :
         {engine::Vector2{local.x, local.y}, engine::Vector2{local.x + local.width, local.y + local.height}}) {
        const engine::Vector2 s = canvas->WorldToScreen(t->TransformPoint({p.x, p.y, 0}));
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

engine::Rect RectOf(engine::Graphic* g, engine::Canvas* canvas) {
    auto* rt = dynamic_cast<engine::RectTransform*>(g->transform());
    return rt ? ToScreen(rt, canvas, rt->rect()) : engine::Rect{};
}

std::string Path(engine::Transform* t) {
    std::string p;
    for (; t && !t->gameObject()->GetComponent<engine::Canvas>(); t = t->parent()) p = "/" + t->gameObject()->name() + p;
    return p.empty() ? "/" : p;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

bool Contains(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack && inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// Where a UI object comes in the drawing order: its sibling indices from the root down (a
// picture drawn later covers one drawn before it).
std::vector<int> DrawOrder(engine::Transform* t) {
    std::vector<int> path;
    for (; t; t = t->parent()) path.insert(path.begin(), t->GetSiblingIndex());
    return path;
}

// The picture a text is written on: its nearest ancestor with a picture, or none.
engine::Image* Background(engine::Text* text) {
    for (engine::Transform* t = text->transform()->parent(); t; t = t->parent())
        if (auto* img = t->gameObject()->GetComponent<engine::Image>(); img && img->sprite) return img;
    return nullptr;
}

bool Drawn(engine::Graphic* g) { return g->isActiveAndEnabled() && g->DrawColor().a > 0.05f; }

std::string Where(const engine::Rect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "(" + n(r.x) + "," + n(r.y) + " " + n(r.width) + "x" + n(r.height) + ")";
}

}  // namespace

std::vector<DrawnText> DrawnTexts() {
    std::vector<DrawnText> out;
    engine::Canvas::UpdateAllLayouts();
    for (engine::Text* t : engine::World::FindObjectsOfType<engine::Text>()) {
        if (t->text.empty() || !Drawn(t)) continue;
        engine::Canvas* canvas = RootCanvas(t->transform());
        if (!canvas) continue;
        engine::UIMesh mesh;
        t->PopulateMesh(mesh);
        if (mesh.vertices.empty()) continue;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const auto& v : mesh.vertices) {
            x0 = std::min(x0, v.pos.x);
            y0 = std::min(y0, v.pos.y);
            x1 = std::max(x1, v.pos.x);
            y1 = std::max(y1, v.pos.y);
        }
        // A wrapped text's picture is as wide as its wrap width; its letters take only as much of
        // it as the longest line (at most the whole width), placed by the text's alignment.
        float w = x1 - x0;
        const float ink = std::min(w, t->preferredWidth());
        const int column = static_cast<int>(t->alignment) % 3;
        if (ink < w) {
            if (column == 1) x0 += (w - ink) * 0.5f;
            if (column == 2) x0 += w - ink;
            w = ink;
        }
        out.push_back({t, ToScreen(t->transform(), canvas, {x0, y0, w, y1 - y0}), Path(t->transform())});
    }
    return out;
}

std::vector<std::string> Problems() {
    std::vector<std::string> out;
    auto add = [&out](const std::string& line) {
        if (std::find(out.begin(), out.end(), line) == out.end()) out.push_back(line);
    };
    const std::vector<DrawnText> texts = DrawnTexts();
    const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    std::vector<engine::Selectable*> controls;
    for (engine::Selectable* s : engine::World::FindObjectsOfType<engine::Selectable>())
        if (s->isActiveAndEnabled()) controls.push_back(s);
    std::vector<engine::Image*> icons;
    for (engine::Image* i : engine::World::FindObjectsOfType<engine::Image>())
        if (Drawn(i) && i->sprite) icons.push_back(i);
    for (size_t i = 0; i < texts.size(); ++i) {
        const DrawnText& a = texts[i];
        engine::Canvas* canvas = RootCanvas(a.text->transform());
        engine::Transform* layer = Layer(a.text->transform());
        if (!Contains(screen, a.rect)) add(a.path + " \"" + a.text->text + "\" is cut off by the screen " + Where(a.rect));
        for (size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& b = texts[j];
            if (RootCanvas(b.text->transform()) != canvas || Layer(b.text->transform()) != layer) continue;
            if (a.text->transform()->IsChildOf(b.text->transform()) || b.text->transform()->IsChildOf(a.text->transform()))
                continue;
            if (Overlap(a.rect, b.rect))
                add(a.path + " \"" + a.text->text + "\" " + Where(a.rect) + " overlaps " + b.path + " \"" + b.text->text + "\" " +
                    Where(b.rect));
        }
        for (engine::Selectable* s : controls) {
            if (RootCanvas(s->transform()) != canvas || Layer(s->transform()) != layer) continue;
            auto* rt = dynamic_cast<engine::RectTransform*>(s->transform());
            if (!rt) continue;
            const engine::Rect r = ToScreen(rt, canvas, rt->rect());
            if (a.text->transform()->IsChildOf(s->transform())) {
                // Inside the picture it is written on: the button, or a badge on its corner.
                engine::Rect box = r;
                for (engine::Transform* t = a.text->transform()->parent(); t && t != s->transform()->parent(); t = t->parent())
                    if (auto* img = t->gameObject()->GetComponent<engine::Image>(); img && img->sprite) {
                        box = RectOf(img, canvas);
                        break;
                    }
                if (!Contains(box, a.rect))
                    add(a.path + " \"" + a.text->text + "\" " + Where(a.rect) + " spills out of its control " + Where(box));
            } else if (!s->transform()->IsChildOf(a.text->transform()) && Overlap(a.rect, r)) {
                add(a.path + " \"" + a.text->text + "\" " + Where(a.rect) + " covers the control " + Path(s->transform()));
            }
        }
        for (engine::Image* img : icons) {
            if (RootCanvas(img->transform()) != canvas || Layer(img->transform()) != layer) continue;
            if (a.text->transform()->IsChildOf(img->transform()) || img->transform()->IsChildOf(a.text->transform())) continue;
            if (img->GetComponent<engine::Selectable>()) continue;  // controls are looked at above
            const engine::Rect r = RectOf(img, canvas);
            // Behind the text (a panel, a ribbon, a badge's disc): fine. Beside it and partly
            // under it: an icon the text runs into.
            if (Contains(r, a.rect) || !Overlap(a.rect, r)) continue;
            if (r.width * r.height > 4 * a.rect.width * a.rect.height) continue;  // a large picture it sits on
            // Written on a badge that covers the picture (a count on an icon's corner).
            if (engine::Image* bg = Background(a.text); bg && bg != img && Contains(RectOf(bg, canvas), a.rect) &&
                                                        DrawOrder(img->transform()) < DrawOrder(bg->transform()))
                continue;
            add(a.path + " \"" + a.text->text + "\" " + Where(a.rect) + " runs into the picture " + Path(img->transform()) + " " +
                Where(r));
        }
    }
    return out;
}

}  // namespace layout
