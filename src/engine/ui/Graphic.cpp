/*
 * Builds the meshes UI pictures are drawn with, in the local space of their rectangle, and answers
 * hit tests against that rectangle. Each PopulateMesh clears the mesh, reads the rectangle, takes
 * its tint from DrawColor and appends coloured vertices; the one for images adds the texture,
 * aspect fitting, nine-part slicing and partial fills. Without a RectTransform the mesh stays
 * empty and hit tests miss. The tweens at the end change only the stored colour, which DrawColor
 * combines with the state tint and group alpha.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UIMesh::AddQuad(Vector2 mn, Vector2 mx, Vector2 uvMin, Vector2 uvMax, Color c) {
    // Indices are offset by the vertices already present, so quads can be appended to one mesh:
    // after four vertices, the next quad uses 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(vertices.size());
    // uv origin is the top left of the picture; local y grows upward.
    vertices.push_back({{mn.x, mn.y}, {uvMin.x, uvMax.y}, c});
    vertices.push_back({{mn.x, mx.y}, {uvMin.x, uvMin.y}, c});
    vertices.push_back({{mx.x, mx.y}, {uvMax.x, uvMin.y}, c});
    vertices.push_back({{mx.x, mn.y}, {uvMax.x, uvMax.y}, c});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

RectTransform* Graphic::rectTransform() const { return ComponentAs<RectTransform>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

Color Graphic::DrawColor() const {
    Color c = color * stateTint;
    // The group scales a copy, so the graphic's own alpha survives a group fade.
    c.a *= GroupAlpha(transform());
    return c;
}

void Graphic::PopulateMesh(UIMesh& mesh) const {
    mesh.Clear();
    auto* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    mesh.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, DrawColor());
}

bool Graphic::HitsLocalPoint(Vector2 local) const {
    auto* rt = rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void Image::SetSprite(const std::string& artName) { sprite = Sprite::Load(artName); }

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    // Pictures made at more than 100 pixels per unit are that much denser on the canvas.
    const float k = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit / 100.0f : 1.0f;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite->rect.width / k);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite->rect.height / k);
}

namespace {

// uv of a point of the rectangle (0..1 with the origin at the picture's top left).
Vector2 UvAt(const Rect& r, Vector2 p, const Rect& uv) {
    // A rectangle with no width or height gives fraction 0 instead of dividing by zero.
    const float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
    const float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height};
}

// Makes a fan: one centre vertex, then points on the rectangle's edge in sweep order. On a square,
// amount 0.5 from the bottom, counter-clockwise, sweeps PI; the corners at PI/4 and 3PI/4 fall
// inside it, so four edge points make three triangles covering the right half.
void AddRadial(UIMesh& m, const Rect& r, const Rect& uv, float amount, int origin, bool clockwise, Color c) {
    const float two = 2 * Mathf::PI;
    const Vector2 ctr = r.center();
    const float hw = r.width / 2, hh = r.height / 2;
    // Direction angles (counter-clockwise from +x): bottom, right, top, left.
    const float starts[4] = {-Mathf::PI / 2, 0, Mathf::PI / 2, Mathf::PI};
    const float a0 = starts[std::clamp(origin, 0, 3)];
    const float sweep = std::clamp(amount, 0.0f, 1.0f) * two;
    const float dir = clockwise ? -1.0f : 1.0f;
    // Follows a ray from the centre to whichever edge it meets first. A direction part near zero
    // is skipped to avoid a huge division; sine and cosine are never both that small, so t does
    // get set.
    auto boundary = [&](float a) {
        const float dx = std::cos(a), dy = std::sin(a);
        float t = 1e30f;
        if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
        if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
        return Vector2{ctr.x + dx * t, ctr.y + dy * t};
    };
    std::vector<float> steps{0, sweep};
    const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
    // Corners inside the sweep need their own points, or the fan would cut straight across them.
    for (float ca : corners) {
        // Distance along the sweep from the start to this corner.
        float d = (ca - a0) * dir;
        while (d < 0) d += two;
        while (d >= two) d -= two;
        // A corner exactly at either end is left out, since 0 and sweep already give that point.
        if (d > 0 && d < sweep) steps.push_back(d);
    }
    std::sort(steps.begin(), steps.end());
    const int centre = static_cast<int>(m.vertices.size());
    m.vertices.push_back({ctr, UvAt(r, ctr, uv), c});
    for (size_t i = 0; i < steps.size(); ++i) {
        const Vector2 p = boundary(a0 + dir * steps[i]);
        m.vertices.push_back({p, UvAt(r, p, uv), c});
        if (i > 0) {
            m.indices.push_back(centre);
            // Edge point i sits at centre + 1 + i, so these two are the previous point and the
            // current one.
            m.indices.push_back(centre + static_cast<int>(i));
            m.indices.push_back(centre + static_cast<int>(i) + 1);
        }
    }
}

}  // namespace

void Image::PopulateMesh(UIMesh& m) const {
    m.Clear();
    auto* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    Color c = DrawColor();
    Rect uv{0, 0, 1, 1};
    float texW = 0, texH = 0;
    if (sprite) {
        if (sprite->isPlaceholder()) {
            // A placeholder sets no texture here and shows as its tinted colour.
            c = c * sprite->placeholder;
        } else {
            m.texture = sprite->texture;
        }
        texW = sprite->rect.width;
        texH = sprite->rect.height;
        // Sub-rectangles of a larger picture are not used by our art: the whole picture is the sprite.
    }
    // Shrinks one side to the picture's shape and shares the spare room by the pivot. A square
    // picture in a 200 by 100 rectangle becomes 100 wide, and a pivot x of 0.5 moves it 50 to the
    // right.
    if (preserveAspect && texW > 0 && texH > 0 && r.width > 0 && r.height > 0 && type != Type::Sliced) {
        const float ar = texW / texH;
        if (r.width / r.height > ar) {
            const float w = r.height * ar;
            r = {r.x + (r.width - w) * rt->pivot().x, r.y, w, r.height};
        } else {
            const float h = r.width / ar;
            r = {r.x, r.y + (r.height - h) * rt->pivot().y, r.width, h};
        }
    }
    switch (type) {
        case Type::Sliced: {
            if (!sprite || m.texture.empty() || texW <= 0 || texH <= 0) {
                m.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, c);
                break;
            }
            const float ppuScale = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit / 100.0f : 1.0f;
            // Borders are stored as left, bottom, right, top, in picture pixels, and are scaled
            // here to canvas units.
            const float l = sprite->border[0] / ppuScale, b = sprite->border[1] / ppuScale, rr = sprite->border[2] / ppuScale,
                        t = sprite->border[3] / ppuScale;
            // Corners shrink together when the rectangle is smaller than the borders.
            float k = 1;
            // One factor serves both axes, so corners keep their shape. Borders of 30 and 30 in a
            // width of 40 give k = 2/3, so each takes 20 and the middle column vanishes.
            if (l + rr > r.width && l + rr > 0) k = std::min(k, r.width / (l + rr));
            if (b + t > r.height && b + t > 0) k = std::min(k, r.height / (b + t));
            const float xs[4] = {r.xMin(), r.xMin() + l * k, r.xMax() - rr * k, r.xMax()};
            const float ys[4] = {r.yMin(), r.yMin() + b * k, r.yMax() - t * k, r.yMax()};
            // Texture cuts use the unshrunk borders, so a shrunken corner still shows its whole
            // art.
            const float us[4] = {0, sprite->border[0] / texW, 1 - sprite->border[2] / texW, 1};
            const float vs[4] = {1, 1 - sprite->border[1] / texH, sprite->border[3] / texH, 0};  // v from the top
            for (int yi = 0; yi < 3; ++yi)
                for (int xi = 0; xi < 3; ++xi) {
                    // Collapsed columns and rows add no quad.
                    if (xs[xi + 1] <= xs[xi] || ys[yi + 1] <= ys[yi]) continue;
                    m.AddQuad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi + 1]}, {us[xi + 1], vs[yi]}, c);
                }
            break;
        }
        case Type::Filled: {
            const float f = std::clamp(fillAmount, 0.0f, 1.0f);
            if (f <= 0) break;
            if (fillMethod == FillMethod::Horizontal) {
                // The texture range is cropped with the quad, so filling uncovers the picture
                // rather than squeezing it. With f = 0.25, width 200 and origin 1, the right 50
                // units show u from 0.75 to 1.
                const float w = r.width * f;
                if (fillOrigin == 1)
                    m.AddQuad({r.xMax() - w, r.yMin()}, {r.xMax(), r.yMax()}, {1 - f, 0}, {1, 1}, c);
                else
                    m.AddQuad({r.xMin(), r.yMin()}, {r.xMin() + w, r.yMax()}, {0, 0}, {f, 1}, c);
            } else if (fillMethod == FillMethod::Vertical) {
                const float h = r.height * f;
                // Origin 1 fills from the top, where v is 0; otherwise the fill rises from the
                // bottom, where v is 1.
                if (fillOrigin == 1)
                    m.AddQuad({r.xMin(), r.yMax() - h}, {r.xMax(), r.yMax()}, {0, 0}, {1, f}, c);
                else
                    m.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMin() + h}, {0, 1 - f}, {1, 1}, c);
            } else {
                AddRadial(m, r, uv, f, fillOrigin, fillClockwise, c);
            }
            break;
        }
        case Type::Simple:
        case Type::Tiled:
        default: m.AddQuad({r.xMin(), r.yMin()}, {r.xMax(), r.yMax()}, {0, 0}, {1, 1}, c); break;
    }
}

TweenPtr FadeTo(Graphic* g, float alpha, float duration) {
    // Writes alpha only, so other code may change red, green and blue meanwhile.
    return Tweens::To([g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, alpha, duration, g);
}

TweenPtr ColorTo(Graphic* g, Color color, float duration) {
    // Writes alpha too, so it competes with a FadeTo running on the same graphic.
    return Tweens::To([g] { return g->color; }, [g](const Color& c) { g->color = c; }, color, duration, g);
}

}  // namespace engine
