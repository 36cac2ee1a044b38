#pragma once
// Where frames are drawn. The frame renderer turns the scene into textured triangles in screen
// pixels (origin top left) and hands them to a backend:
//   - the SDL backend, over any SDL renderer: the window's GPU renderer, or SDL's software
//     renderer on a memory surface (headless pictures; byte-stable);
//   - the null backend, which draws nothing (headless runs without pictures).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Font.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine {

class DrawList;

struct RenderVertex {
    float x, y;  // pixels, origin top left
    Color color;
    float u, v;  // 0..1, origin top left of the texture
};

// A texture of the backend; null for none (draw with vertex colours only).
using TextureHandle = void*;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // False for the null backend: the frame renderer then skips all work.
    virtual bool drawsPixels() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The output size changed (window resized).
    virtual void Resize(int /*w*/, int /*h*/) {}

    virtual void BeginFrame() {}
    // Fills `viewport` (pixels, origin top left) with `c`.
    virtual void Clear(Color c, Rect viewport) = 0;
    // The picture at <assets>/<assetPath>, loaded once; null when it cannot be read.
    virtual TextureHandle Texture(const std::string& assetPath) = 0;
    // A rendered text (white, tinted by the vertex colours); null for nothing to draw.
    virtual TextureHandle TextTexture(const TextRequest& request) = 0;
    // The same for a caller that holds the request's Key() already (a text drawn every frame).
    virtual TextureHandle TextTexture(const TextRequest& request, const std::string& key) {
        (void)key;
        return TextTexture(request);
    }
    // Size in pixels of a texture (0, 0 for null).
    virtual void TextureSize(TextureHandle t, int* w, int* h) = 0;
    virtual void SetLinearFiltering(TextureHandle /*t*/, bool /*linear*/) {}
    virtual void DrawTriangles(TextureHandle tex, const RenderVertex* v, int vertexCount, const int* indices, int indexCount) = 0;
    // Limits drawing to `pixels` (origin top left); null: no limit.
    virtual void SetClip(const Rect* pixels) = 0;
    virtual void EndFrame() {}
    // False when the frame just ended was exactly the one drawn before and the backend left the
    // target as it was (the window's backend does; a present can then be skipped too).
    virtual bool frameChanged() const { return true; }
    // The next frame is drawn in full even when it is the same (the window was uncovered, a
    // picture is read back).
    virtual void Invalidate() {}
    // The SDL calls of the frame drawn last; null for backends that do not record them.
    virtual const DrawList* lastFrame() const { return nullptr; }
    virtual void Present() {}
    // The current frame as RGBA bytes, rows from the top. False when nothing is drawn.
    virtual bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) = 0;
    // Writes the current frame as PNG; false (logged) on failure.
    bool SavePng(const std::string& path);
    // Frees cached texts that were not drawn for a while, and large pictures not drawn for a
    // while that were not needed again after being let go before.
    virtual void Trim() {}
    // Bytes of the pictures and of the rendered texts held (4 per texel).
    virtual std::size_t pictureBytes() const { return 0; }
    virtual std::size_t textBytes() const { return 0; }
    // Frees every cached picture and text texture (low memory); the next draw loads again what
    // it needs.
    virtual void ReleaseCaches() {}
};

std::unique_ptr<RenderBackend> MakeNullBackend(int width, int height);
// SDL's software renderer on a memory surface of width x height pixels.
std::unique_ptr<RenderBackend> MakeSoftwareBackend(int width, int height);
// The window's renderer (GPU when available); vsync as asked.
std::unique_ptr<RenderBackend> MakeWindowBackend(SDL_Window* window, bool vsync);
// Whether frames are drawn with less fill work (opaque pictures unblended, what a later opaque
// picture hides left out): on a GPU renderer as the window does, always, or never.
enum class LessFill { OnGpu, Always, Never };
// An SDL renderer made elsewhere (benchmarks); not owned.
std::unique_ptr<RenderBackend> WrapRenderer(SDL_Renderer* renderer, int width, int height, LessFill less = LessFill::OnGpu);

}  // namespace engine
