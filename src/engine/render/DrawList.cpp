/*
 * Records SDL drawing as plain commands, then replays them in order or compares one recording with
 * another. The recording methods append to one command array, and meshes also append to shared
 * vertex and index arrays that their command refers to by offset, so the three arrays are valid
 * only together. Replay order matters because clip and blend state carry over from one command to
 * the next.
 */
#include "engine/render/DrawList.h"

#include <cstring>

namespace engine {
namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// Fields a kind does not use keep their defaults, so comparing all of them works for every kind.
// Textures compare by address: a new texture at a freed one's address looks the same here, which
// is why the SDL backend also compares its textureEpoch_.
bool DrawCommand::operator==(const DrawCommand& o) const {
    return kind == o.kind && flip == o.flip && SameColor(color, o.color) && texture == o.texture && SameRect(rect, o.rect) &&
           SameRect(dst, o.dst) && firstVertex == o.firstVertex && vertexCount == o.vertexCount && firstIndex == o.firstIndex &&
           indexCount == o.indexCount;
}

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::ClearRect(SDL_Color c, const SDL_Rect& rect, bool wholeTarget) {
    // An empty partial clear has to be dropped: recorded as 0 x 0, it would be played as a clear
    // of the whole target.
    if (!wholeTarget && (rect.w <= 0 || rect.h <= 0)) return;
    DrawCommand& d = commands_.emplace_back();
    d.kind = DrawCommand::Kind::Clear;
    d.color = c;
    // A whole-target clear is marked by an empty rectangle.
    d.rect = wholeTarget ? SDL_Rect{0, 0, 0, 0} : rect;
}

void DrawList::Fill(SDL_Color c, const SDL_FRect& dst) {
    DrawCommand& d = commands_.emplace_back();
    d.kind = DrawCommand::Kind::Fill;
    d.color = c;
    d.dst = dst;
}

void DrawList::Copy(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst, SDL_RendererFlip flip, SDL_Color mod) {
    DrawCommand& d = commands_.emplace_back();
    d.kind = DrawCommand::Kind::Copy;
    d.texture = t;
    d.rect = src;
    d.dst = dst;
    d.flip = static_cast<std::uint8_t>(flip);
    d.color = mod;
}

void DrawList::Geometry(SDL_Texture* t, const SDL_Vertex* v, int n, const int* idx, int ni) {
    DrawCommand& d = commands_.emplace_back();
    d.kind = DrawCommand::Kind::Geometry;
    d.texture = t;
    // Offsets rather than pointers, since the arrays may move as they grow. After a first quad of
    // 4 vertices and 6 indices, the next mesh gets firstVertex 4 and firstIndex 6, while its own
    // indices still count from 0.
    d.firstVertex = static_cast<int>(vertices_.size());
    d.vertexCount = n;
    d.firstIndex = static_cast<int>(indices_.size());
    d.indexCount = ni;
    vertices_.insert(vertices_.end(), v, v + n);
    // With a count of 0, Play passes null indices and SDL takes the vertices three by three in
    // order.
    if (idx)
        indices_.insert(indices_.end(), idx, idx + ni);
    else
        d.indexCount = 0;
}

void DrawList::SetClip(const SDL_Rect* rect) {
    DrawCommand& d = commands_.emplace_back();
    d.kind = rect ? DrawCommand::Kind::Clip : DrawCommand::Kind::NoClip;
    if (rect) d.rect = *rect;
}

void DrawList::Play(SDL_Renderer* r) const {
    for (const DrawCommand& d : commands_) {
        switch (d.kind) {
            case DrawCommand::Kind::Clear:
                // SDL_RenderFillRect obeys the clip, so a leftover one would cut a partial clear.
                // The clip then stays off until the next Clip command.
                SDL_RenderSetClipRect(r, nullptr);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
                if (d.rect.w == 0 && d.rect.h == 0)
                    SDL_RenderClear(r);
                else
                    SDL_RenderFillRect(r, &d.rect);
                // Fill sets no blend mode of its own and relies on this one being back.
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                break;
            case DrawCommand::Kind::Fill:
                SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
                SDL_RenderFillRectF(r, &d.dst);
                break;
            case DrawCommand::Kind::Copy:
                SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
                SDL_SetTextureAlphaMod(d.texture, d.color.a);
                SDL_RenderCopyExF(r, d.texture, &d.rect, &d.dst, 0, nullptr, static_cast<SDL_RendererFlip>(d.flip));
                // Modulation belongs to the texture, not to the renderer, so it is put back to
                // neutral for the texture's next user.
                SDL_SetTextureColorMod(d.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(d.texture, 255);
                break;
            case DrawCommand::Kind::Geometry:
                SDL_RenderGeometry(r, d.texture, vertices_.data() + d.firstVertex, d.vertexCount,
                                   d.indexCount > 0 ? indices_.data() + d.firstIndex : nullptr, d.indexCount);
                break;
            case DrawCommand::Kind::Clip: SDL_RenderSetClipRect(r, &d.rect); break;
            case DrawCommand::Kind::NoClip: SDL_RenderSetClipRect(r, nullptr); break;
        }
    }
}

bool DrawList::operator==(const DrawList& o) const {
    // SDL_Vertex is a position, a colour and a texture point, all 4-byte fields: no padding.
    static_assert(sizeof(SDL_Vertex) == 20, "SDL_Vertex without padding");
    return commands_ == o.commands_ && indices_ == o.indices_ && vertices_.size() == o.vertices_.size() &&
           (vertices_.empty() || std::memcmp(vertices_.data(), o.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0);
}

}  // namespace engine
