/*
 * Turns the scene into pixel-space triangles for a RenderBackend. FrameRenderer::Draw gathers the
 * enabled renderers and sprite masks once, then for each camera clears its viewport, sets the
 * context's mapping, sorts the visible renderers and weaves in that camera's canvases. Canvases
 * seen by no camera come last. One DrawContext lives for the whole frame: UseCamera must run
 * before anything goes through ToPixel, and DrawMesh and DrawQuad are where triangles reach the
 * backend and draw calls are counted. Scratch meshes and lists are thread_local, so their contents
 * are good only until the next use on that thread.
 */
#include "engine/render/FrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Works out a scale and an offset per axis, so ToPixel is one multiply and one add; the camera's
// rotation plays no part. World y goes up and pixel y down, hence the negative ay_. With a
// viewport 800 pixels wide from the left edge, halfW 8 and the camera at x = 2, ax_ is 50 and bx_
// is (0.5 - 2/16) * 800 = 300, so world x = 2 lands on pixel 400, the middle. Without a camera the
// input is already in pixels and just y is turned over.
void DrawContext::UseCamera(const Camera* cam) {
    const float W = static_cast<float>(Screen::width()), H = screenHeight_;
    if (!cam) {
        ax_ = 1;
        bx_ = 0;
        ay_ = -1;
        by_ = H;
        return;
    }
    const Vector3 p = cam->transform()->position();
    // The floor keeps an orthographic size of zero from dividing by zero below.
    const float halfH = std::max(1e-6f, cam->orthographicSize), halfW = halfH * cam->aspect();
    const float pw = static_cast<float>(cam->pixelWidth()), ph = static_cast<float>(cam->pixelHeight());
    ax_ = pw / (2 * halfW);
    bx_ = cam->rect.x * W + (0.5f - p.x / (2 * halfW)) * pw;
    ay_ = -ph / (2 * halfH);
    by_ = H - cam->rect.y * H - (0.5f - p.y / (2 * halfH)) * ph;
}

// An empty texture name gives a null handle without asking the backend, and the shape is then
// drawn in its vertex colours alone.
TextureHandle DrawContext::SpriteTexture(const Sprite& s) { return s.texture.empty() ? nullptr : backend.Texture(s.texture); }

void DrawContext::DrawMesh(const UIMesh& m, const Affine& toWorld, bool snap) {
    if (m.vertices.empty() || m.indices.empty()) return;
    TextureHandle tex = nullptr;
    if (m.isText) {
        // A text mesh's texture name is its request's key.
        tex = m.texture.empty() ? backend.TextTexture(m.text) : backend.TextTexture(m.text, m.texture);
        // A text without a texture is dropped, since its quads would show as solid blocks. A
        // picture without one still goes on and is drawn in plain colours.
        if (!tex) return;
    } else if (!m.texture.empty()) {
        tex = backend.Texture(m.texture);
    }
    // Reused by each call on this thread, so the pointer handed to the backend holds these
    // vertices only until the next DrawMesh.
    thread_local std::vector<RenderVertex> v;
    v.resize(m.vertices.size());
    float dx = 0, dy = 0;
    // Moves the whole mesh so that its first vertex sits on a whole pixel before the others are
    // rounded. A glyph edge 7.2 pixels from that vertex then rounds to 7 wherever the text stands;
    // rounded on its own from a start of 10.4, it would go from 17.6 to 18 and be 8 wide.
    if (snap) {
        const Vector2 p0 = ToPixel(toWorld.Apply(m.vertices[0].pos));
        dx = std::round(p0.x) - p0.x;
        dy = std::round(p0.y) - p0.y;
    }
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const UIVertex& s = m.vertices[i];
        const Vector2 p = ToPixel(toWorld.Apply(s.pos));
        v[i] = {p.x + dx, p.y + dy, s.color, s.uv.x, s.uv.y};
    }
    if (snap) {
        // Texts keep their exact pixel size so they stay sharp.
        for (auto& q : v) {
            q.x = std::round(q.x);
            q.y = std::round(q.y);
        }
    }
    backend.DrawTriangles(tex, v.data(), static_cast<int>(v.size()), m.indices.data(), static_cast<int>(m.indices.size()));
    ++drawCalls;
}

// Transforms all four corners, so rotation and skew survive. They run lower left, upper left,
// upper right, lower right, and the two triangles share the diagonal from the first to the third.
// The lower corners take uvMax.y because v counts from the top of the texture.
void DrawContext::DrawQuad(TextureHandle tex, const Affine& toWorld, Vector2 mn, Vector2 mx, Vector2 uvMin, Vector2 uvMax,
                           Color c) {
    const Vector2 a = ToPixel(toWorld.Apply({mn.x, mn.y, 0}));
    const Vector2 b = ToPixel(toWorld.Apply({mn.x, mx.y, 0}));
    const Vector2 d = ToPixel(toWorld.Apply({mx.x, mx.y, 0}));
    const Vector2 e = ToPixel(toWorld.Apply({mx.x, mn.y, 0}));
    const RenderVertex v[4] = {{a.x, a.y, c, uvMin.x, uvMax.y},
                               {b.x, b.y, c, uvMin.x, uvMin.y},
                               {d.x, d.y, c, uvMax.x, uvMin.y},
                               {e.x, e.y, c, uvMax.x, uvMax.y}};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    backend.DrawTriangles(tex, v, 4, idx, 6);
    ++drawCalls;
}

// ---- Sprites ----

namespace {

// The borders keep their size and the middle repeats at its own size, the last repeat cut (a
// middle of no size stretches). A large regular picture is kept as a small piece this way.
void DrawTiled(DrawContext& ctx, const Sprite& s, const Affine& m, Vector2 mn, Vector2 mx, Color c) {
    thread_local UIMesh mesh;
    mesh.Clear();
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100;
    const float tw = s.rect.width, th = s.rect.height;
    // Per axis: the pieces' world edges and texture coordinates (v from the top, y up).
    struct Piece {
        float a, b, ta, tb;
    };
    // Cuts one axis into border, middle repeats and border. For a 100 pixel texture with borders
    // of 10, 100 pixels per unit and a span of 0 to 2, the borders are 0.1 and the repeat 0.8. The
    // middle pieces are 0.1 to 0.9, 0.9 to 1.7 and a cut one from 1.7 to 1.9, which ends at texel
    // 10 + 20 = 30, so at 0.3.
    auto axis = [ppu](float lo, float hi, float first, float last, float tex, bool flipV, std::vector<Piece>& out) {
        out.clear();
        float a = first / ppu, z = last / ppu;
        const float mid = (tex - first - last) / ppu;
        // Borders shrink together when the size is smaller than they are.
        if (a + z > hi - lo && a + z > 0) {
            const float k = (hi - lo) / (a + z);
            a *= k;
            z *= k;
        }
        // Texels are counted from the lower edge on the y axis, while v starts at the top, so
        // texel 0 there becomes v = 1.
        auto t = [&](float px) { return flipV ? 1 - px / tex : px / tex; };
        // The max keeps rounding from putting the end of the middle before its start.
        const float m0 = lo + a, m1 = std::max(m0, hi - z);
        if (m0 > lo) out.push_back({lo, m0, t(0), t(first)});
        if (mid <= 0) {
            if (m1 > m0) out.push_back({m0, m1, t(first), t(tex - last)});
        } else {
            for (int k = 0;; ++k) {
                // Multiplying from m0 instead of adding step by step keeps rounding errors from
                // piling up over many repeats.
                const float x = m0 + static_cast<float>(k) * mid;
                // The small tolerance stops a rounding remainder from adding a sliver of a repeat
                // at the end.
                if (x >= m1 - 1e-5f) break;
                const float e = std::min(x + mid, m1);
                out.push_back({x, e, t(first), t(first + (e - x) * ppu)});
            }
        }
        if (hi > m1) out.push_back({m1, hi, t(tex - last), t(tex)});
    };
    thread_local std::vector<Piece> xs, ys;
    axis(mn.x, mx.x, s.border[0], s.border[2], tw, false, xs);
    axis(mn.y, mx.y, s.border[1], s.border[3], th, true, ys);
    // The upper edge has the smaller v, so y.tb goes into the first uv corner and y.ta into the
    // second.
    for (const Piece& y : ys)
        for (const Piece& x : xs) mesh.AddQuad({x.a, y.a}, {x.b, y.b}, {x.ta, y.tb}, {x.tb, y.ta}, c);
    mesh.texture = s.texture;
    ctx.DrawMesh(mesh, m);
}

}  // namespace

// Places the sprite's box around its pivot in local units, then picks one of three ways to draw
// it: nine slices, tiles or a single quad. Slicing and tiling need a texture, and slicing also a
// border; otherwise the sprite falls through to the quad.
void SpriteRenderer::Draw(DrawContext& ctx) {
    if (!sprite) return;
    const Sprite& s = *sprite;
    const Vector2 extent = LocalSize();
    if (extent.x <= 0 || extent.y <= 0) return;
    // The pivot is a fraction of the size: an extent of 2 with pivot 0.5 runs from -1 to 1, and
    // the transform's origin falls on the pivot.
    const Vector2 mn{-s.pivot.x * extent.x, -s.pivot.y * extent.y};
    const Vector2 mx = mn + extent;
    Color c = color;
    TextureHandle tex = ctx.SpriteTexture(s);
    if (s.isPlaceholder()) c = c * s.placeholder;
    const Affine m = transform()->localToWorld();
    float u0 = flipX ? 1.0f : 0.0f, u1 = flipX ? 0.0f : 1.0f;
    const float v0 = flipY ? 1.0f : 0.0f, v1 = flipY ? 0.0f : 1.0f;
    if (material && !material->frames.empty()) {
        // An animated look: the whole frame of the moment in the sprite's place.
        if (const Sprite* f = material->FrameAt(Time::time()); f && !f->texture.empty()) tex = ctx.SpriteTexture(*f);
    }
    if (drawMode == SpriteDrawMode::Sliced && tex && (s.border[0] + s.border[1] + s.border[2] + s.border[3]) > 0) {
        thread_local UIMesh mesh;
        mesh.Clear();
        const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100;
        const float l = s.border[0] / ppu, b = s.border[1] / ppu, r = s.border[2] / ppu, t = s.border[3] / ppu;
        const float tw = s.rect.width, th = s.rect.height;
        const float xs[4] = {mn.x, mn.x + l, mx.x - r, mx.x};
        const float ys[4] = {mn.y, mn.y + b, mx.y - t, mx.y};
        // Borders are in texels, ordered left, bottom, right, top. The v list falls from 1 to 0 as
        // y rises: with a height of 64 and a bottom border of 16, the second entry is 0.75.
        const float us[4] = {0, s.border[0] / tw, 1 - s.border[2] / tw, 1};
        const float vs[4] = {1, 1 - s.border[1] / th, s.border[3] / th, 0};
        // Cells without width or height are left out, so a zero border adds no quads.
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi)
                if (xs[xi + 1] > xs[xi] && ys[yi + 1] > ys[yi])
                    mesh.AddQuad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi + 1]}, {us[xi + 1], vs[yi]}, c);
        mesh.texture = s.texture;
        ctx.DrawMesh(mesh, m);
        return;
    }
    if (drawMode == SpriteDrawMode::Tiled && tex && s.rect.width > 0 && s.rect.height > 0) {
        DrawTiled(ctx, s, m, mn, mx, c);
        return;
    }
    (void)u0;
    ctx.DrawQuad(tex, m, mn, mx, {flipX ? 1.0f : 0.0f, v0}, {u1, v1}, c);
}

namespace {

// Gives the upright pixel box around the mask's four corners, so a rotated mask counts with its
// full bounding box. A mask with a sprite takes size and pivot from it; the mask's own size is
// used only without one.
bool ScreenBoundsOfMask(DrawContext& ctx, SpriteMask* mask, Rect& out) {
    Vector2 size = mask->size;
    Vector2 pivot{0.5f, 0.5f};
    if (mask->sprite) {
        size = mask->sprite->worldSize();
        pivot = mask->sprite->pivot;
    }
    const Affine m = mask->transform()->localToWorld();
    const Vector2 mn{-pivot.x * size.x, -pivot.y * size.y};
    const Vector2 mx = mn + size;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 c : {mn, Vector2{mn.x, mx.y}, mx, Vector2{mx.x, mn.y}}) {
        const Vector2 p = ctx.ToPixel(m.Apply({c.x, c.y, 0}));
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// Rectangles that don't meet give a size of zero, never a negative one: 0 to 10 against 20 to 30
// yields x = 20 with width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

struct CanvasDrawer {
    DrawContext& ctx;
    FrameStats& stats;
    UIMesh& mesh;

    // Draws an object's own graphics first, then its children in order, so children cover their
    // parent and later siblings cover earlier ones. An inactive object ends the walk for its whole
    // subtree. A mask narrows the clip for its own graphics as well as for its descendants.
    void Walk(Transform* t, const Rect* clip) {
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) return;
        // Must outlive the recursion below, because useClip may point at it while the children are
        // walked.
        Rect own;
        const Rect* useClip = clip;
        // The global count spares a component lookup per object when no RectMask2D exists.
        if (auto* m = RectMask2D::count() > 0 ? go->GetComponent<RectMask2D>() : nullptr; m && m->enabled()) {
            if (auto* rt = ComponentAs<RectTransform>(t)) {
                Vector3 c[4];
                rt->GetWorldCorners(c);
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (auto& w : c) {
                    const Vector2 p = ctx.ToPixel(w);
                    x0 = std::min(x0, p.x);
                    y0 = std::min(y0, p.y);
                    x1 = std::max(x1, p.x);
                    y1 = std::max(y1, p.y);
                }
                own = {x0, y0, x1 - x0, y1 - y0};
                if (clip) own = Intersect(own, *clip);
                useClip = &own;
            }
        }
        for (auto& comp : go->components()) {
            auto* g = comp->IsAlive() ? ComponentAs<Graphic>(comp.get()) : nullptr;
            if (!g || !g->enabled()) continue;
            g->PopulateMesh(mesh);
            if (mesh.vertices.empty()) continue;
            ctx.backend.SetClip(useClip);
            // Only text meshes are snapped to pixels; other graphics keep their fractional
            // positions, so they can move smoothly.
            ctx.DrawMesh(mesh, t->localToWorld(), mesh.isText);
            ++stats.graphics;
        }
        for (Transform* c : t->children()) Walk(c, useClip);
        if (useClip != clip) ctx.backend.SetClip(clip);
    }
};

}  // namespace

FrameStats FrameRenderer::Draw(RenderBackend& backend) {
    FrameStats stats;
    if (!backend.drawsPixels()) return stats;
    // Layout comes before any drawing because the walk reads rectangle corners and meshes that
    // depend on it.
    Canvas::UpdateAllLayouts();
    backend.BeginFrame();
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    DrawContext ctx(backend, H);
    auto cams = Camera::allCameras();
    // With no camera there is no other clear in the frame, so the whole target is blackened here.
    if (cams.empty()) backend.Clear(Color::Black(), {0, 0, W, H});
    auto roots = Canvas::RootsInDrawOrder();

    // Kept from frame to frame, so a frame allocates none of them again.
    thread_local std::vector<Renderer*> all;
    thread_local std::vector<SpriteMask*> masks;
    thread_local std::vector<std::pair<Renderer*, float>> list;
    thread_local UIMesh canvasMesh;
    thread_local std::vector<Canvas*> camCanvases;
    // The lists keep last frame's raw pointers until now, and those objects may be gone since, so
    // they must be emptied before use.
    all.clear();
    masks.clear();
    for (auto* r : World::FindObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        if (auto* m = ComponentAs<SpriteMask>(r))
            masks.push_back(m);
        else
            all.push_back(r);
    }

    for (Camera* cam : cams) {
        ++stats.cameras;
        // The camera's rectangle is in fractions from the bottom left, the viewport in pixels from
        // the top left. With H = 600, y = 0 and height 0.25, the top is 600 - 150 = 450.
        const Rect vp{cam->rect.x * W, H - (cam->rect.y + cam->rect.height) * H, cam->rect.width * W, cam->rect.height * H};
        if (cam->clearFlags == CameraClearFlags::SolidColor || cam->clearFlags == CameraClearFlags::Skybox) {
            Color bg = cam->backgroundColor;
            // The background is made opaque whatever alpha it was given. Cameras with other clear
            // flags keep what earlier cameras drew.
            bg.a = 1;
            backend.Clear(bg, vp);
        }
        ctx.UseCamera(cam);
        list.clear();
        for (auto* r : all)
            if (cam->DrawsLayer(r->gameObject()->layer())) list.emplace_back(r, r->transform()->positionZ());
        // A stable sort keeps renderers equal in layer, order and depth in the order they were
        // gathered, so ties are not reshuffled by the sort. Depth was stored in the pair, so
        // comparing doesn't fetch it again.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
            if (a.first->sortingLayer != b.first->sortingLayer) return a.first->sortingLayer < b.first->sortingLayer;
            if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
            return a.second > b.second;  // farther first
        });
        Rect maskRect;
        bool haveMask = false;
        // All masks this camera shows merge into one enclosing rectangle. Masks covering 0 to 10
        // and 50 to 60 give 0 to 60, with the gap counted as inside.
        for (auto* m : masks) {
            if (!cam->DrawsLayer(m->gameObject()->layer())) continue;
            Rect r;
            ScreenBoundsOfMask(ctx, m, r);
            if (!haveMask)
                maskRect = r;
            else {
                const float x0 = std::min(maskRect.x, r.x), y0 = std::min(maskRect.y, r.y);
                maskRect = {x0, y0, std::max(maskRect.xMax(), r.xMax()) - x0, std::max(maskRect.yMax(), r.yMax()) - y0};
            }
            haveMask = true;
        }
        // The canvases this camera shows sort with its renderers by sorting layer: a canvas is
        // drawn before the first renderer of a higher layer (a sprite lifted above the screen's
        // canvas covers it), and after every renderer of its own layer or below.
        camCanvases.clear();
        for (Canvas* c : roots)
            if (c->eventCamera() == cam) camCanvases.push_back(c);
        size_t nextCanvas = 0;
        // nextCanvas only moves forward, so a canvas is drawn once per camera. The loop stops at
        // the first canvas that isn't below `layer`, which relies on the roots coming in rising
        // sorting layer. With canvases on layers 0 and 2 and renderers on 0, 1 and 3, the first
        // canvas goes before renderer 1 and the second before renderer 3.
        auto canvasesBelow = [&](int layer) {
            for (; nextCanvas < camCanvases.size() && camCanvases[nextCanvas]->sortingLayer < layer; ++nextCanvas) {
                CanvasDrawer d{ctx, stats, canvasMesh};
                d.Walk(camCanvases[nextCanvas]->transform(), nullptr);
                backend.SetClip(nullptr);
            }
        };
        for (auto& [r, z] : list) {
            if (nextCanvas < camCanvases.size()) canvasesBelow(r->sortingLayer);
            auto* sr = ComponentAs<SpriteRenderer>(r);
            const bool clip = sr && sr->maskInteraction == SpriteMaskInteraction::VisibleInsideMask;
            if (clip) {
                if (!haveMask) continue;  // nothing to be visible inside
                backend.SetClip(&maskRect);
            }
            r->Draw(ctx);
            // Counted per camera, so a renderer shown by two cameras adds two.
            ++stats.renderers;
            if (clip) backend.SetClip(nullptr);
        }
        // Draws the canvases that had no renderer on a higher layer to trigger them.
        canvasesBelow(std::numeric_limits<int>::max());
    }
    // The context still holds the last camera's mapping; overlay canvases are laid out in screen
    // points and need the plain one. Coming after the camera loop puts them over everything else.
    ctx.UseCamera(nullptr);
    for (Canvas* c : roots) {
        if (c->eventCamera() != nullptr) continue;
        CanvasDrawer d{ctx, stats, canvasMesh};
        d.Walk(c->transform(), nullptr);
        backend.SetClip(nullptr);
    }
    backend.SetClip(nullptr);
    backend.EndFrame();
    // Caches are trimmed on every 60th frame count, after EndFrame, when this frame's drawing has
    // been handed over.
    if (Time::frameCount() % 60 == 0) backend.Trim();
    stats.drawCalls = ctx.drawCalls;
    return stats;
}

}  // namespace engine
