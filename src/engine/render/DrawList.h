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
    SDL_Color color{0, 0, 0, 0};  // clear / fill colour, or the copy's colour and alpha modulation
    SDL_Texture* texture = nullptr;
    SDL_Rect rect{0, 0, 0, 0};  // clear / clip rectangle, or the copy's source rectangle
    SDL_FRect dst{0, 0, 0, 0};  // fill / copy destination
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // geometry

    bool operator==(const DrawCommand& o) const;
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

private:
    std::vector<DrawCommand> commands_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
