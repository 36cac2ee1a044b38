/*
 * Builds shapes and paints as closures and rasterises them on the CPU into a float canvas. The
 * closures own copies of their inputs, so they can be nested and outlive the arguments; no
 * distance or gradient colour is computed until a canvas asks for a position. Fill turns distance
 * into coverage and hands premultiplied colour to BlendPixel, where FillMask, Draw and DrawScaled
 * end as well. Blurred and Tinted return new canvases, while ToRgba8 converts to straight 8-bit
 * colour and belongs at the end of the work.
 */
#include "Raster.h"

#include <algorithm>

namespace art {

// ---- colours --------------------------------------------------------------------------------
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Eases with zero slope at both ends: from 0 to 10, x = 2.5 gives t = 0.25 and a result of about
// 0.156. The edges must differ, because their difference is the divisor; e0 above e1 gives a
// falling ramp.
float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

Rgba Hex(uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Here t is not clamped, so values outside 0..1 extrapolate beyond the two colours.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba Lighten(Rgba c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Rgba Darken(Rgba c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Rgba WithAlpha(Rgba c, float a) { return {c.r, c.g, c.b, a}; }

Rgba Hsv(float h, float s, float v, float alpha) {
    // Hue wraps around: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    const float hh = h * 6.0f;
    // A tiny negative hue can round to exactly 1 above, which gives 6 here; the remainder brings
    // it back to sector 0.
    const int i = static_cast<int>(hh) % 6;
    const float f = hh - std::floor(hh);
    // Within a sector p is the lowest channel, q falls and t rises. Hue 0.25 at full s and v gives
    // sector 1, f = 0.5 and the colour (0.5, 1, 0).
    const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
        case 0: return {v, t, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, t, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {t, p, v, alpha};
        default: return {v, p, q, alpha};
    }
}

// ---- shapes ---------------------------------------------------------------------------------
Sdf Circle(V2 c, float r) {
    return [=](V2 p) { return Len(p - c) - r; };
}

Sdf Ellipse(V2 c, V2 radii) {
    const float m = std::min(radii.x, radii.y);
    return [=](V2 p) {
        const V2 q{(p.x - c.x) / radii.x, (p.y - c.y) / radii.y};
        // Measures in unit-circle space and scales by the smaller radius, which falls short along
        // the longer axis: with radii 20 and 10, a point 10 pixels beyond the long end reports 5.
        // Both radii must be above zero.
        return (Len(q) - 1.0f) * m;
    };
}

Sdf Box(V2 c, V2 half, float radius) {
    // A larger radius would turn the inner box inside out. Half extents 10 and 4 with radius 6 use
    // 4, giving a pill.
    radius = std::min(radius, std::min(half.x, half.y));
    return [=](V2 p) {
        const float qx = std::fabs(p.x - c.x) - half.x + radius;
        const float qy = std::fabs(p.y - c.y) - half.y + radius;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        // The root measures outside the inner box and the min term is the negative depth inside
        // it; one of them is always zero. With half extents 10 and 4 and no radius, the centre
        // yields -4.
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf BoxRect(float x0, float y0, float x1, float y1, float radius) {
    return Box({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, radius);
}

Sdf Capsule(V2 a, V2 b, float r) {
    return [=](V2 p) {
        const V2 pa = p - a, ba = b - a;
        const float bb = Dot(ba, ba);
        // The nearest point on the segment as a fraction of its length. Clamping makes the round
        // ends, and the zero check turns a capsule with equal ends into a circle.
        const float h = bb > 0 ? std::clamp(Dot(pa, ba) / bb, 0.0f, 1.0f) : 0.0f;
        return Len(pa - ba * h) - r;
    };
}

Sdf Polygon(std::vector<V2> v) {
    return [v = std::move(v)](V2 p) {
        const size_t n = v.size();
        // Keeps squared distances until the single root at the end. Reading v[0] means the polygon
        // needs at least one point.
        float d = Dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const V2 e = v[j] - v[i];
            const V2 w = p - v[i];
            const float ee = Dot(e, e);
            // Repeated points make an edge of zero length, which is treated as a single point
            // instead of dividing by zero.
            const float t = ee > 0 ? std::clamp(Dot(w, e) / ee, 0.0f, 1.0f) : 0.0f;
            const V2 b = w - e * t;
            d = std::min(d, Dot(b, b));
            // Tests whether a horizontal ray from p crosses this edge. Each crossing flips the
            // sign, so an odd number means inside, whichever way the points are wound. Pairing >=
            // with < counts a vertex shared by two edges only once.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf Star(V2 c, float ro, float ri, int points, float rotDeg) {
    std::vector<V2> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? ro : ri;
        // Outer and inner points alternate, starting with an outer one at rotDeg: five points make
        // ten vertices, 36 degrees apart.
        pts.push_back(Polar(c, r, rotDeg + 180.0f * static_cast<float>(i) / static_cast<float>(points)));
    }
    return Polygon(std::move(pts));
}

Sdf Ring(V2 c, float r, float t) {
    // The thickness reaches t to both sides: r = 10 and t = 2 cover radii 8 to 12.
    return [=](V2 p) { return std::fabs(Len(p - c) - r) - t; };
}

Sdf Arc(V2 c, float r, float t, float a0, float a1) {
    const V2 e0 = Polar(c, r, a0), e1 = Polar(c, r, a1);
    // Lets an arc pass through 0 degrees: from 350 to 10 the span is -340, which becomes 20.
    float span = a1 - a0;
    while (span < 0) span += 360.0f;
    return [=](V2 p) {
        const V2 q = p - c;
        // The angle is taken relative to a0 and then brought into 0..360. With a0 = 350, a point
        // at 5 degrees becomes 15 and lies within a span of 20.
        float ang = std::atan2(q.y, q.x) * 180.0f / 3.14159265358979f - a0;
        while (ang < 0) ang += 360.0f;
        while (ang >= 360.0f) ang -= 360.0f;
        if (ang <= span) return std::fabs(Len(q) - r) - t;
        // Beyond the sweep the nearer end point counts, which forms the round caps.
        return std::min(Len(p - e0), Len(p - e1)) - t;
    };
}

Sdf Triangle(V2 a, V2 b, V2 c) { return Polygon({a, b, c}); }

Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](V2 p) { return std::min(a(p), b(p)); };
}

Sdf Union(std::vector<Sdf> parts) {
    return [parts = std::move(parts)](V2 p) {
        // An empty list keeps this far distance, so such a shape covers nothing.
        float d = 1e9f;
        for (const auto& s : parts) d = std::min(d, s(p));
        return d;
    };
}

Sdf SmoothUnion(Sdf a, Sdf b, float k) {
    return [a = std::move(a), b = std::move(b), k](V2 p) {
        const float da = a(p), db = b(p);
        const float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.0f, 1.0f);
        // Where the two distances differ by k or more this is the plain minimum. Where they are
        // equal it goes k / 4 deeper: both 0 with k = 4 gives -1, which fills the joint. Needs k
        // above zero.
        return db + (da - db) * h - k * h * (1 - h);
    };
}

Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), b(p)); };
}

Sdf Subtract(Sdf a, Sdf b) {
    // Negating b swaps its inside and outside, so the maximum keeps points that are in a and not
    // in b.
    return [a = std::move(a), b = std::move(b)](V2 p) { return std::max(a(p), -b(p)); };
}

Sdf Offset(Sdf a, float r) {
    return [a = std::move(a), r](V2 p) { return a(p) - r; };
}

Sdf Shell(Sdf a, float t) {
    return [a = std::move(a), t](V2 p) { return std::fabs(a(p)) - t; };
}

Sdf Translate(Sdf a, V2 d) {
    return [a = std::move(a), d](V2 p) { return a(p - d); };
}

Sdf Rotate(Sdf a, V2 c, float deg) {
    // Turning the sample point backwards turns the shape forwards, clockwise on screen for
    // positive angles because y grows downwards.
    return [a = std::move(a), c, deg](V2 p) { return a(c + Rot(p - c, -deg)); };
}

Sdf Scale(Sdf a, V2 c, float s) {
    // Multiplying by s turns the result back into pixels; without it a shape scaled by 4 would
    // have an edge smeared over about 4 pixels. Needs s above zero.
    return [a = std::move(a), c, s](V2 p) { return a(c + (p - c) * (1.0f / s)) * s; };
}

// ---- paints ---------------------------------------------------------------------------------
Rgba SampleStops(const std::vector<Stop>& stops, float t) {
    if (stops.empty()) return {};
    if (t <= stops.front().t) return stops.front().c;
    // Takes the first stop at or after t, so stops must be in ascending order. With stops at 0.2
    // and 0.6, t = 0.3 gives f = 0.25. Two stops at one position make a hard colour change.
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].t) {
            const float span = stops[i].t - stops[i - 1].t;
            const float f = span > 0 ? (t - stops[i - 1].t) / span : 1.0f;
            return Mix(stops[i - 1].c, stops[i].c, f);
        }
    }
    return stops.back().c;
}

Paint Solid(Rgba c) {
    return [=](V2) { return c; };
}

Paint Linear(V2 a, V2 b, std::vector<Stop> stops) {
    const V2 ab = b - a;
    const float ll = Dot(ab, ab);
    // Projects p onto the line as a fraction of its length: from (0, 0) to (0, 100), the point
    // (37, 25) gives 0.25. The two ends must differ, or ll is zero.
    return [a, ab, ll, stops = std::move(stops)](V2 p) { return SampleStops(stops, Dot(p - a, ab) / ll); };
}

Paint Radial(V2 c, float r, std::vector<Stop> stops) {
    return [c, r, stops = std::move(stops)](V2 p) { return SampleStops(stops, Len(p - c) / r); };
}

Paint Vertical(float y0, float y1, Rgba top, Rgba bottom) { return Linear({0, y0}, {0, y1}, {{0, top}, {1, bottom}}); }

// ---- canvas ---------------------------------------------------------------------------------
Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}

// Expects r, g and b already multiplied by a, and d pointing at four premultiplied floats. Over
// with half-covered white on opaque black gives 0.5 + 0 * 0.5 = 0.5 and alpha 0.5 + 0.5 = 1.
void Canvas::BlendPixel(float* d, float r, float g, float b, float a, Blend blend) {
    switch (blend) {
        case Blend::Over: {
            const float k = 1 - a;
            d[0] = r + d[0] * k;
            d[1] = g + d[1] * k;
            d[2] = b + d[2] * k;
            d[3] = a + d[3] * k;
            break;
        }
        case Blend::Atop: {
            // Alpha is left unwritten so the silhouette stays as it is; scaling the source by it
            // keeps the result premultiplied.
            const float da = d[3], k = 1 - a;
            d[0] = r * da + d[0] * k;
            d[1] = g * da + d[1] * k;
            d[2] = b * da + d[2] * k;
            break;
        }
        case Blend::Add:
            d[0] = std::min(1.0f, d[0] + r);
            d[1] = std::min(1.0f, d[1] + g);
            d[2] = std::min(1.0f, d[2] + b);
            d[3] = std::min(1.0f, d[3] + a);
            break;
        case Blend::Erase: {
            // Only the source alpha matters. Colour shrinks together with alpha, or the pixel
            // would no longer be premultiplied.
            const float k = 1 - a;
            d[0] *= k;
            d[1] *= k;
            d[2] *= k;
            d[3] *= k;
            break;
        }
    }
}

void Canvas::Fill(const Sdf& shape, const Paint& paint, FillOpts o) {
    const int ss = std::max(1, o.ss);
    const float inv = 1.0f / static_cast<float>(ss);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const V2 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = shape(c);
            float cov;
            if (o.soft > 0) {
                // More than four sigmas out the coverage is below 0.0001, so the pixel is skipped
                // before the costlier steps.
                if (d > 4.0f * o.soft + 1.0f) continue;
                // The Gaussian integral across the edge: 0.5 on the outline, about 0.16 one sigma
                // outside and 0.84 one sigma inside.
                cov = 0.5f * std::erfc(d / (o.soft * 1.41421356f));
            } else {
                if (d >= 1.0f) continue;
                // Only pixels within one pixel of the outline pay for supersampling. Deeper ones
                // clamp to full coverage, and a single sample uses the same ramp one pixel wide.
                if (d <= -1.0f || ss == 1) {
                    cov = Clamp01(0.5f - d);
                } else {
                    float sum = 0;
                    for (int j = 0; j < ss; ++j) {
                        for (int i = 0; i < ss; ++i) {
                            const V2 p{static_cast<float>(x) + (static_cast<float>(i) + 0.5f) * inv,
                                       static_cast<float>(y) + (static_cast<float>(j) + 0.5f) * inv};
                            // Scales the distance to subpixels, so each sample has its own narrow
                            // ramp: with ss = 4, a distance of 0.05 gives 0.5 - 0.2 = 0.3.
                            sum += Clamp01(0.5f - shape(p) * static_cast<float>(ss));
                        }
                    }
                    cov = sum * inv * inv;
                }
            }
            if (cov <= 0) continue;
            // The paint is sampled once, at the pixel centre, even where the shape is
            // supersampled.
            const Rgba col = paint(c);
            const float a = Clamp01(col.a) * cov * o.opacity;
            if (a <= 0) continue;
            BlendPixel(At(x, y), col.r * a, col.g * a, col.b * a, a, o.blend);
        }
    }
}

void Canvas::Fill(const Sdf& shape, Rgba c, FillOpts o) { Fill(shape, Solid(c), o); }

// Draws only the moved copy, so call it before filling the shape itself. A sigma of 0 takes the
// hard-edged path in Fill.
void Canvas::Shadow(const Sdf& shape, V2 offset, float sigma, Rgba c) {
    FillOpts o;
    o.soft = sigma;
    Fill(Translate(shape, offset), c, o);
}

void Canvas::FillMask(const Canvas& mask, int dx, int dy, const Paint& paint, Blend blend, float opacity) {
    for (int y = 0; y < mask.H(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < mask.W(); ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            const float m = mask.At(x, y)[3];
            if (m <= 0) continue;
            // The paint is evaluated at this canvas's position, not the mask's, so one gradient
            // can run on across several masks.
            const Rgba col = paint({static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f});
            const float a = Clamp01(col.a) * m * opacity;
            BlendPixel(At(tx, ty), col.r * a, col.g * a, col.b * a, a, blend);
        }
    }
}

void Canvas::Draw(const Canvas& src, int dx, int dy, float opacity, Blend blend) {
    for (int y = 0; y < src.H(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.W(); ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= w_) continue;
            const float* s = src.At(x, y);
            // Under Add, a pixel with colour but no alpha still brings light, so it must not be
            // skipped.
            if (s[3] <= 0 && blend != Blend::Add) continue;
            BlendPixel(At(tx, ty), s[0] * opacity, s[1] * opacity, s[2] * opacity, s[3] * opacity, blend);
        }
    }
}

void Canvas::DrawScaled(const Canvas& src, float x, float y, float w, float h, float opacity) {
    const float kx = static_cast<float>(src.W()) / w, ky = static_cast<float>(src.H()) / h;
    // Two samples for every source pixel along the axis: shrinking 300 pixels to 100 gives kx = 3
    // and nx = 6, while enlarging uses 2. The target width and height must be above zero.
    const int nx = std::max(1, static_cast<int>(std::ceil(kx))) * 2;
    const int ny = std::max(1, static_cast<int>(std::ceil(ky))) * 2;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const int x1 = static_cast<int>(std::ceil(x + w)), y1 = static_cast<int>(std::ceil(y + h));
    for (int ty = std::max(0, y0); ty < std::min(h_, y1); ++ty) {
        for (int tx = std::max(0, x0); tx < std::min(w_, x1); ++tx) {
            float acc[4] = {0, 0, 0, 0};
            int n = 0;
            for (int j = 0; j < ny; ++j) {
                for (int i = 0; i < nx; ++i) {
                    const float px = static_cast<float>(tx) + (static_cast<float>(i) + 0.5f) / static_cast<float>(nx);
                    const float py = static_cast<float>(ty) + (static_cast<float>(j) + 0.5f) / static_cast<float>(ny);
                    const float u = (px - x) * kx, v = (py - y) * ky;
                    // Counted before the bounds test, so samples outside the source act as
                    // transparent and a partly covered border pixel fades accordingly.
                    ++n;
                    if (u < 0 || v < 0 || u >= static_cast<float>(src.W()) || v >= static_cast<float>(src.H())) continue;
                    const float* s = src.At(static_cast<int>(u), static_cast<int>(v));
                    for (int k = 0; k < 4; ++k) acc[k] += s[k];
                }
            }
            const float inv = opacity / static_cast<float>(n);
            BlendPixel(At(tx, ty), acc[0] * inv, acc[1] * inv, acc[2] * inv, acc[3] * inv, Blend::Over);
        }
    }
}

void Canvas::Clear(Rgba c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = c.r * c.a;
        px_[i + 1] = c.g * c.a;
        px_[i + 2] = c.b * c.a;
        px_[i + 3] = c.a;
    }
}

namespace {
// One horizontal box pass of radius r over rows (transparent outside the image).
void BoxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int r, bool horizontal) {
    const int len = horizontal ? w : h, lines = horizontal ? h : w;
    const float inv = 1.0f / static_cast<float>(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        // Offset of the i-th pixel along the current row or column, so both directions share the
        // loops below.
        auto idx = [&](int i) {
            return horizontal ? (static_cast<size_t>(line) * w + i) * 4 : (static_cast<size_t>(i) * w + line) * 4;
        };
        for (int ch = 0; ch < 4; ++ch) {
            // Double precision keeps rounding errors small while values are added and removed
            // along the whole line.
            double sum = 0;
            for (int i = -r; i <= r; ++i)
                if (i >= 0 && i < len) sum += in[idx(i) + ch];
            for (int i = 0; i < len; ++i) {
                out[idx(i) + ch] = static_cast<float>(sum) * inv;
                // Slides the window by one pixel: with r = 2, going from i = 5 to 6 adds pixel 8
                // and drops pixel 3, leaving 4 to 8.
                const int add = i + r + 1, sub = i - r;
                if (add < len) sum += in[idx(add) + ch];
                if (sub >= 0) sum -= in[idx(sub) + ch];
            }
        }
    }
}
}  // namespace

Canvas Canvas::Blurred(float sigma) const {
    Canvas out(w_, h_);
    out.px_ = px_;
    if (sigma <= 0) return out;
    // Three box passes whose variance adds up to sigma².
    const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4.0f * sigma * sigma + 1.0f) - 1.0f) * 0.5f)));
    std::vector<float> tmp(px_.size());
    // Three passes give a variance of r * (r + 1). Sigma 2 needs r of about 1.56, which rounds to
    // 2, so the blur only approximates the sigma asked for. The vertical half reads tmp and leaves
    // the result in out.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(out.px_, tmp, w_, h_, r, true);
        BoxPass(tmp, out.px_, w_, h_, r, false);
    }
    return out;
}

Canvas Canvas::Tinted(Rgba c) const {
    Canvas out(w_, h_);
    for (size_t i = 0; i < px_.size(); i += 4) {
        const float a = px_[i + 3] * c.a;
        out.px_[i] = c.r * a;
        out.px_[i + 1] = c.g * a;
        out.px_[i + 2] = c.b * a;
        out.px_[i + 3] = a;
    }
    return out;
}

void Canvas::Dither() {
    static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            float* p = At(x, y);
            // Maps the matrix entries 0..15 to offsets from -0.469 to 0.469, balanced around zero
            // so the mean brightness stays the same.
            const float off = (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f - 0.5f;
            // Scaling by alpha matches the premultiplied storage: ToRgba8 divides it out again.
            // This has to run before that conversion, since rounding to 8 bits is what creates the
            // bands.
            for (int k = 0; k < 3; ++k) p[k] = std::max(0.0f, p[k] + off / 255.0f * p[3]);
        }
    }
}

std::vector<uint8_t> Canvas::ToRgba8() const {
    std::vector<uint8_t> out(static_cast<size_t>(w_) * h_ * 4, 0);
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < px_.size(); i += 4) {
        const float a = Clamp01(px_[i + 3]);
        const uint8_t a8 = q(a);
        // Covers the division by zero below and leaves the colour of such pixels to the bleeding
        // step.
        if (a8 == 0) continue;
        out[i] = q(px_[i] / a);
        out[i + 1] = q(px_[i + 1] / a);
        out[i + 2] = q(px_[i + 2] / a);
        out[i + 3] = a8;
    }
    // Bleed the colour of covered pixels into the transparent ones around them, so that a scaled,
    // filtered texture shows no dark fringe at its edges.
    std::vector<uint8_t> known(static_cast<size_t>(w_) * h_, 0);
    for (size_t i = 0; i < known.size(); ++i) known[i] = out[i * 4 + 3] > 0;
    // Each pass reaches one pixel further, so colour spreads up to four pixels from the covered
    // area.
    for (int pass = 0; pass < 4; ++pass) {
        // Pixels filled in this pass become sources only in the next one; marking them at once
        // would smear colour along the scan direction.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) {
                const size_t i = static_cast<size_t>(y) * w_ + x;
                if (known[i]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                        const size_t j = static_cast<size_t>(ny) * w_ + nx;
                        if (!known[j]) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += out[j * 4 + k];
                        ++n;
                    }
                }
                if (n == 0) continue;
                // Adding n / 2 rounds to the nearest value: a sum of 5 over 2 neighbours gives 3.
                // Alpha stays 0, so the pixel remains invisible.
                for (int k = 0; k < 3; ++k) out[i * 4 + k] = static_cast<uint8_t>((sum[k] + n / 2) / n);
                next[i] = 1;
            }
        }
        known.swap(next);
    }
    return out;
}

// ---- random ---------------------------------------------------------------------------------
uint64_t Rng::Next() {
    // The state moves on by a fixed odd step and the lines below only scramble a copy, so any seed
    // works, zero included. Unsigned overflow wraps by definition and is relied on here.
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::Uniform(float lo, float hi) {
    // The top 53 bits divided by 2^53 fill a double exactly, giving a value from 0 up to but not
    // including 1. The cast to float below can round that up to 1, so hi itself may be returned.
    const double u = static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0);
    return lo + static_cast<float>(u) * (hi - lo);
}

}  // namespace art
