// A small anti-aliased rasteriser for the game's art: signed-distance shapes filled with
// supersampling, gradient paints, soft shadows, blurs and layer compositing.
//
// Conventions: pixel coordinates with the origin at the top-left corner of the image and y growing
// downwards; pixel (x, y) covers [x, x+1) × [y, y+1), so its centre is (x + 0.5, y + 0.5). Distances
// are in pixels, negative inside a shape. Colours are straight (not premultiplied) sRGB values in
// 0..1; canvases store premultiplied RGBA floats.
//
// Everything here is deterministic: no threads, no clocks, one fixed pseudo-random generator.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct V2 {
    float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
inline V2 operator*(float s, V2 a) { return {a.x * s, a.y * s}; }
inline float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float Len(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }
inline float Cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
inline V2 Rot(V2 p, float deg) {
    const float r = deg * 3.14159265358979f / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}
// Point on a circle; angles in degrees, 0 = right, 90 = down (screen orientation).
inline V2 Polar(V2 c, float r, float deg) {
    const float a = deg * 3.14159265358979f / 180.0f;
    return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};
Rgba Hex(uint32_t rgb, float alpha = 1.0f);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Lighten(Rgba c, float t);  // towards white
Rgba Darken(Rgba c, float t);   // towards black
Rgba WithAlpha(Rgba c, float a);
Rgba Hsv(float hue01, float s, float v, float alpha = 1.0f);
float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

// ---- shapes ---------------------------------------------------------------------------------
using Sdf = std::function<float(V2)>;

Sdf Circle(V2 c, float r);
Sdf Ellipse(V2 c, V2 radii);               // approximate distance, fine for filling
Sdf Box(V2 c, V2 half, float radius = 0);  // rounded rectangle
Sdf BoxRect(float x0, float y0, float x1, float y1, float radius = 0);
Sdf Capsule(V2 a, V2 b, float r);  // segment with round ends
Sdf Polygon(std::vector<V2> pts);  // exact, any simple polygon
Sdf Star(V2 c, float rOuter, float rInner, int points, float rotDeg);
Sdf Ring(V2 c, float r, float halfThickness);
// Arc of a ring from a0 to a1 degrees (clockwise on screen), with round caps.
Sdf Arc(V2 c, float r, float halfThickness, float a0, float a1);
Sdf Triangle(V2 a, V2 b, V2 c);

Sdf Union(Sdf a, Sdf b);
Sdf Union(std::vector<Sdf> parts);
Sdf SmoothUnion(Sdf a, Sdf b, float k);
Sdf Intersect(Sdf a, Sdf b);
Sdf Subtract(Sdf a, Sdf b);  // a without b
Sdf Offset(Sdf a, float r);  // grow by r (negative shrinks)
Sdf Shell(Sdf a, float halfThickness);
Sdf Translate(Sdf a, V2 d);
Sdf Rotate(Sdf a, V2 centre, float deg);
Sdf Scale(Sdf a, V2 centre, float s);

// ---- paints ---------------------------------------------------------------------------------
using Paint = std::function<Rgba(V2)>;
struct Stop {
    float t;
    Rgba c;
};
Paint Solid(Rgba c);
Paint Linear(V2 a, V2 b, std::vector<Stop> stops);
Paint Radial(V2 c, float r, std::vector<Stop> stops);
Paint Vertical(float y0, float y1, Rgba top, Rgba bottom);
Rgba SampleStops(const std::vector<Stop>& stops, float t);

// ---- canvas ---------------------------------------------------------------------------------
enum class Blend {
    Over,   // normal source-over
    Atop,   // source-atop: paints only where the canvas already has coverage
    Add,    // additive light
    Erase,  // destination-out: removes coverage
};

struct FillOpts {
    int ss = 4;      // supersamples per axis
    float soft = 0;  // > 0: Gaussian-like soft edge of this sigma (px), for shadows and glows
    Blend blend = Blend::Over;
    float opacity = 1.0f;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h);

    int W() const { return w_; }
    int H() const { return h_; }
    float* At(int x, int y) { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }
    const float* At(int x, int y) const { return &px_[(static_cast<size_t>(y) * w_ + x) * 4]; }

    void Fill(const Sdf& shape, const Paint& paint, FillOpts o = {});
    void Fill(const Sdf& shape, Rgba c, FillOpts o = {});
    // Soft drop shadow of a shape: offset, blur sigma, colour.
    void Shadow(const Sdf& shape, V2 offset, float sigma, Rgba c);
    // Paints through the alpha of a mask canvas placed at (dx, dy).
    void FillMask(const Canvas& mask, int dx, int dy, const Paint& paint, Blend blend = Blend::Over, float opacity = 1.0f);
    // Composites another canvas at an integer offset.
    void Draw(const Canvas& src, int dx, int dy, float opacity = 1.0f, Blend blend = Blend::Over);
    // Composites another canvas scaled to the rectangle (x, y, w, h) with area filtering.
    void DrawScaled(const Canvas& src, float x, float y, float w, float h, float opacity = 1.0f);
    void Clear(Rgba c = {});
    // Separable triple box blur (close to a Gaussian of the given sigma).
    Canvas Blurred(float sigma) const;
    // Replaces the colour of every pixel by c, keeping coverage × c.a.
    Canvas Tinted(Rgba c) const;
    // Adds a tiny ordered dither (±0.5 of an 8-bit step) to hide banding in wide gradients.
    void Dither();

    // 8-bit straight-alpha RGBA, row-major.
    std::vector<uint8_t> ToRgba8() const;

private:
    void BlendPixel(float* d, float r, float g, float b, float a, Blend blend);

    int w_ = 0, h_ = 0;
    std::vector<float> px_;
};

// Deterministic pseudo-random numbers (splitmix64), the same on every run.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t Next();
    float Uniform(float lo = 0.0f, float hi = 1.0f);

private:
    uint64_t s_;
};

}  // namespace art
