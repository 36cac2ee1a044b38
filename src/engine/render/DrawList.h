#pragma once
// One frame's SDL drawing, kept as a list: the SDL backend records a frame here and then plays it
// on its renderer. Keeping the list lets the window skip a frame that is exactly the one already
// on screen, and lets a benchmark play a recorded game frame through nothing but SDL calls.
//
//   DrawList list;
//   list.Copy(tex, src, dst, flip, colour);   // ... while the frame is drawn
//   list.Play(renderer);                      // the SDL calls, in order
//
// Clearing keeps the capacity, so a frame of the usual size allocates nothing.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

struct DrawCommand {
    enum class Kind : std::uint8_t { Clear, Fill, Copy, Geometry, Clip, NoClip };
    Kind kind = Kind::Clear;
    std::uint8_t flip = 0;        // SDL_RendererFlip of a copy
    std::uint8_t opaque = 0;      // a copy of wholly opaque pixels: drawn without blending (set by Optimise)
    SDL_Color color{0, 0, 0, 0};  // clear / fill colour, or the copy's colour and alpha modulation
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{0, 0, 0, 0};  // clear / clip rectangle, or the copy's source rectangle
    SDL_FRect dst{0, 0, 0, 0};  // fill / copy destination
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // geometry

    bool operator==(const DrawCommand& o) const;
};

// What drawing may know of a texture's pixels (the SDL backend keeps it for its pictures).
class TextureOpacity {
public:
    virtual ~TextureOpacity() = default;
    // True when every pixel of `src` in `t` is opaque.
    virtual bool Opaque(SDL_Texture* t, const SDL_Rect& src) const = 0;
    // A rectangle inside `src` whose pixels are all opaque, as large as trimming the source's
    // partly transparent edges leaves (rounded corners, soft rims); false when there is none.
    virtual bool OpaqueCore(SDL_Texture* t, const SDL_Rect& src, SDL_Rect* core) const = 0;
};

class DrawList {
public:
    void Clear();
    // Fills the whole target (rect covering it) or `rect`, without blending.
    void ClearRect(SDL_Color c, const SDL_Rect& rect, bool wholeTarget);
    void Fill(SDL_Color c, const SDL_FRect& dst);
    void Copy(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod);
    // Triangles with vertex colours; `indices` refer to `vertices`.
    void Geometry(SDL_Texture* t, const SDL_Vertex* vertices, int vertexCount, const int* indices, int indexCount);
    void SetClip(const SDL_Rect* rect);

    // The SDL calls of the list, in order, on `r` (blending as the game draws: alpha blending,
    // except for clears).
    void Play(SDL_Renderer* r) const;

    const std::vector<DrawCommand>& commands() const { return commands_; }
    size_t vertexCount() const { return vertices_.size(); }
    bool empty() const { return commands_.empty(); }
    // Same calls with the same arguments (the same textures, rectangles, colours and vertices).
    bool operator==(const DrawList& o) const;
    // The pixels the calls write on a target of w x h (each call's area within the target and
    // its clip; a pixel written twice counts twice): the fill work of the frame. A triangle's
    // area is taken in the share of its bounding box that lies inside.
    double PixelsWritten(int w, int h) const;
    // The same picture on a w x h target with less work, into `out`: a copy of wholly opaque
    // pixels is marked to be drawn without blending, and whatever a later opaque picture covers
    // (a clear under the background, the background under the board) is left out or cut around
    // it. Only large pictures are looked at (at least `minCover` pixels on screen). Clips and
    // triangles are kept as they are. The cut pieces of a scaled copy start and end on whole source pixels, so each
    // screen pixel is sampled as in the uncut copy.
    void Optimise(const TextureOpacity& opacity, int w, int h, DrawList& out, int minCover = 0) const;

private:
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
