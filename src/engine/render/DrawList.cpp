/*
 * Records drawing calls as a list of commands and plays them back on an SDL renderer, so that a
 * picture can be compared, measured or thinned out before it is drawn. The recording methods
 * append to one command list, and geometry also copies its vertices and indices into two shared
 * arrays that its command refers to by offset. Optimise writes a second list in which the parts of
 * clears, fills and unflipped copies that later opaque pictures hide are cut away. Order carries
 * meaning throughout: a clip holds for the commands after it, and a cover hides only what comes
 * before it.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
// Exact float comparison on purpose of equality: a move by a fraction of a pixel already makes two
// commands differ.
bool SameRect(const SDL_FRect& a, const SDL_FRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

// The texture is compared by pointer, so two equal commands name the same texture but say nothing
// about whether its pixels changed in between. The opaque mark that Optimise sets takes no part.
bool DrawCommand::operator==(const DrawCommand& o) const {
    return kind == o.kind && flip == o.flip && SameColor(color, o.color) && texture == o.texture && SameRect(rect, o.rect) &&
           SameRect(dst, o.dst) && firstVertex == o.firstVertex && vertexCount == o.vertexCount && firstIndex == o.firstIndex &&
           indexCount == o.indexCount;
}

// All three arrays are emptied together, because geometry commands hold offsets into the other
// two. The vectors keep their capacity, so a list that is filled again need not allocate afresh.
void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
}

void DrawList::ClearRect(SDL_Color c, const SDL_Rect& rect, bool wholeTarget) {
    // An empty rectangle must not get through here: Play would read a width and height of 0 as a
    // clear of the whole target.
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

// The colour goes into the same field as a fill's: red, green and blue become the texture's colour
// mod and alpha its alpha mod when the list is played.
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
    // Both offsets are taken before the arrays grow, so they point at the first element this call
    // adds. The indices are stored unchanged and count from the command's own first vertex, not
    // from the start of the shared array.
    d.firstVertex = static_cast<int>(vertices_.size());
    d.vertexCount = n;
    d.firstIndex = static_cast<int>(indices_.size());
    d.indexCount = ni;
    vertices_.insert(vertices_.end(), v, v + n);
    // Without indices the count is forced to 0 whatever the caller passed, and the vertices are
    // then taken in order, three to a triangle.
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

// Replays the commands in recorded order. The textures are held as plain pointers, so they must
// still exist at this point, and the renderer must be the one they were created for.
void DrawList::Play(SDL_Renderer* r) const {
    for (const DrawCommand& d : commands_) {
        switch (d.kind) {
            case DrawCommand::Kind::Clear:
                // A rectangle fill obeys the clip, unlike SDL_RenderClear, so the clip is dropped
                // first to make both kinds of clear behave alike. Blending is off so that the
                // colour replaces what is there, alpha included, and is then turned on for the
                // fills that follow.
                SDL_RenderSetClipRect(r, nullptr);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
                if (d.rect.w == 0 && d.rect.h == 0)
                    SDL_RenderClear(r);
                else
                    SDL_RenderFillRect(r, &d.rect);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                break;
            case DrawCommand::Kind::Fill:
                SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
                SDL_RenderFillRectF(r, &d.dst);
                break;
            case DrawCommand::Kind::Copy:
                SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
                SDL_SetTextureAlphaMod(d.texture, d.color.a);
                // A copy marked as opaque gives the same pixels without blending, which saves
                // reading the target. The mode goes back to BLEND afterwards because it belongs to
                // the texture, which other commands may draw with see-through parts.
                if (d.opaque) SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_NONE);
                SDL_RenderCopyExF(r, d.texture, &d.rect, &d.dst, 0, nullptr, static_cast<SDL_RendererFlip>(d.flip));
                if (d.opaque) SDL_SetTextureBlendMode(d.texture, SDL_BLENDMODE_BLEND);
                // Colour and alpha mods also stay with the texture, so they are reset to neutral
                // to keep this tint out of later uses.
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

// Estimates the fill work of the list: the sum of the areas written within a target of w by h.
// Pixels drawn several times count several times, so comparing the result before and after
// Optimise shows what the cutting saved.
double DrawList::PixelsWritten(int w, int h) const {
    struct Box {
        double x0, y0, x1, y1;
        // Each side is held at 0 before multiplying, since two boxes that miss each other in both
        // directions cut to two negative sides, whose product would be positive.
        double Area() const { return std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0); }
        Box Cut(const Box& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
    };
    const Box target{0, 0, static_cast<double>(w), static_cast<double>(h)};
    Box clip = target;
    double sum = 0;
    for (const DrawCommand& d : commands_) {
        switch (d.kind) {
            case DrawCommand::Kind::Clear:
                // Clears are cut to the target and not to the clip, as Play lifts the clip for
                // them.
                sum += (d.rect.w == 0 && d.rect.h == 0)
                           ? target.Area()
                           : Box{static_cast<double>(d.rect.x), static_cast<double>(d.rect.y),
                                 static_cast<double>(d.rect.x + d.rect.w), static_cast<double>(d.rect.y + d.rect.h)}
                                 .Cut(target)
                                 .Area();
                break;
            case DrawCommand::Kind::Fill:
            case DrawCommand::Kind::Copy:
                sum += Box{d.dst.x, d.dst.y, d.dst.x + d.dst.w, d.dst.y + d.dst.h}.Cut(clip).Area();
                break;
            case DrawCommand::Kind::Geometry: {
                const int* idx = d.indexCount > 0 ? indices_.data() + d.firstIndex : nullptr;
                const int n = d.indexCount > 0 ? d.indexCount : d.vertexCount;
                // The bound t + 2 < n leaves out an incomplete last triangle.
                for (int t = 0; t + 2 < n; t += 3) {
                    const SDL_Vertex* v[3];
                    for (int k = 0; k < 3; ++k)
                        v[k] = &vertices_[static_cast<size_t>(d.firstVertex + (idx ? idx[t + k] : t + k))];
                    // Half the cross product of two edges is the triangle's area; fabs makes the
                    // winding order irrelevant.
                    const double area = std::fabs((v[1]->position.x - v[0]->position.x) * (v[2]->position.y - v[0]->position.y) -
                                                  (v[2]->position.x - v[0]->position.x) * (v[1]->position.y - v[0]->position.y)) /
                                        2;
                    Box bb{1e30, 1e30, -1e30, -1e30};
                    for (auto* p : v) {
                        bb.x0 = std::min<double>(bb.x0, p->position.x), bb.y0 = std::min<double>(bb.y0, p->position.y);
                        bb.x1 = std::max<double>(bb.x1, p->position.x), bb.y1 = std::max<double>(bb.y1, p->position.y);
                    }
                    const double whole = bb.Area();
                    // The triangle is not clipped exactly: its area is scaled by the share of its
                    // bounding box inside the clip. For corners (0,0), (10,0) and (0,10) the area
                    // is 50 and the box 100; with half the box visible, 25 is added. A box without
                    // area is skipped, which also avoids dividing by 0.
                    if (whole > 0) sum += area * bb.Cut(clip).Area() / whole;
                }
                break;
            }
            case DrawCommand::Kind::Clip:
                clip = Box{static_cast<double>(d.rect.x), static_cast<double>(d.rect.y), static_cast<double>(d.rect.x + d.rect.w),
                           static_cast<double>(d.rect.y + d.rect.h)}
                           .Cut(target);
                break;
            case DrawCommand::Kind::NoClip: clip = target; break;
        }
    }
    return sum;
}

namespace {

// Whole-pixel rectangles, edges included at x0/y0 and excluded at x1/y1.
struct IBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    IBox Cut(const IBox& o) const { return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)}; }
    bool Contains(const IBox& o) const { return o.x0 >= x0 && o.y0 >= y0 && o.x1 <= x1 && o.y1 <= y1; }
};
IBox FromRect(const SDL_Rect& r) { return {r.x, r.y, r.x + r.w, r.y + r.h}; }
// The whole pixels inside a float rectangle.
IBox Inside(const SDL_FRect& r) {
    // Rounds inwards, so a partly covered pixel does not count as inside: x 10.4 with width 20
    // gives 11 to 30. The slack of 0.001 keeps an edge that float arithmetic put just beside a
    // whole pixel from losing that pixel.
    return {static_cast<int>(std::ceil(r.x - 1e-3f)), static_cast<int>(std::ceil(r.y - 1e-3f)),
            static_cast<int>(std::floor(r.x + r.w + 1e-3f)), static_cast<int>(std::floor(r.y + r.h + 1e-3f))};
}

struct Cover {
    IBox box;
    size_t index;  // hides what comes before this command
};

}  // namespace

// Works in three steps: collect the opaque covers, join neighbouring ones, then cut each earlier
// command around them. `out` must be a different list, because it is cleared before the commands
// are read. The `minCover` limit is an area in screen pixels.
void DrawList::Optimise(const TextureOpacity& opacity, int w, int h, DrawList& out, int minCover) const {
    out.Clear();
    // The arrays are copied whole and geometry commands pass through uncut, so their offsets stay
    // valid in `out`.
    out.vertices_ = vertices_;
    out.indices_ = indices_;
    const IBox target{0, 0, w, h};
    // The opaque covers, each where it shows (its clip), in drawing order.
    std::vector<Cover> covers;
    std::vector<std::uint8_t> opaque(commands_.size(), 0);
    IBox clip = target;
    for (size_t i = 0; i < commands_.size(); ++i) {
        const DrawCommand& d = commands_[i];
        if (d.kind == DrawCommand::Kind::Clip) clip = FromRect(d.rect).Cut(target);
        if (d.kind == DrawCommand::Kind::NoClip) clip = target;
        IBox cover;
        // Only large pictures are looked at: a small one saves little fill and would cost a look-up.
        if (d.kind == DrawCommand::Kind::Copy && d.color.a == 255 && d.texture && d.rect.w > 0 && d.rect.h > 0 &&
            Inside(d.dst).Cut(clip).Area() >= minCover) {
            // Two separate questions: whether the entire source rectangle is opaque, which lets
            // Play skip blending, and which inner part is opaque, which can hide things even when
            // the picture has see-through edges.
            opaque[i] = opacity.Opaque(d.texture, d.rect) ? 1 : 0;
            SDL_Rect core;
            if (opacity.OpaqueCore(d.texture, d.rect, &core)) {
                const float sx = d.dst.w / static_cast<float>(d.rect.w), sy = d.dst.h / static_cast<float>(d.rect.h);
                float cx = static_cast<float>(core.x - d.rect.x), cy = static_cast<float>(core.y - d.rect.y);
                // A flip moves the core to the mirrored side. In a source 100 wide, a core 70 wide
                // that starts at 10 ends 20 short of the right edge, so it starts at 20 when
                // flipped.
                if (d.flip & SDL_FLIP_HORIZONTAL) cx = static_cast<float>(d.rect.w - (core.x - d.rect.x) - core.w);
                if (d.flip & SDL_FLIP_VERTICAL) cy = static_cast<float>(d.rect.h - (core.y - d.rect.y) - core.h);
                cover = Inside(
                    {d.dst.x + cx * sx, d.dst.y + cy * sy, static_cast<float>(core.w) * sx, static_cast<float>(core.h) * sy});
            }
        } else if (d.kind == DrawCommand::Kind::Fill && d.color.a == 255) {
            cover = Inside(d.dst);
        }
        // A pixel in from each side: a scaled copy may leave its last row or column to what lies
        // under it (SDL's software renderer does).
        cover = IBox{cover.x0 + 1, cover.y0 + 1, cover.x1 - 1, cover.y1 - 1}.Cut(clip);
        // The floor of 1 keeps empty boxes out even when minCover is 0. Commands that offer no
        // cover arrive here with an empty box.
        if (cover.Area() >= std::max(1, minCover)) covers.push_back({cover, i});
    }
    // Covers side by side (the board's tiles) make one: what lies under their seam is hidden too.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < covers.size() && !merged; ++a)
            for (size_t b = 0; b < covers.size() && !merged; ++b) {
                if (a == b) continue;
                IBox& p = covers[a].box;
                const IBox& q = covers[b].box;
                // Joining needs equal extent in one direction and no gap in the other, so that the
                // union is a full rectangle with no uncovered corner. Boxes from x 1 to 99 and
                // from 99 to 197 on the same rows become 1 to 197. Only q starting at or after p
                // is tested, as the loops also try the pair the other way round.
                const bool rows = p.y0 == q.y0 && p.y1 == q.y1 && q.x0 <= p.x1 && q.x0 >= p.x0;
                const bool cols = p.x0 == q.x0 && p.x1 == q.x1 && q.y0 <= p.y1 && q.y0 >= p.y0;
                if (!rows && !cols) continue;
                p = {p.x0, p.y0, std::max(p.x1, q.x1), std::max(p.y1, q.y1)};
                // The joined box is complete only for commands before both covers. With indices 3
                // and 7 it takes 3, because command 5 is drawn over the first cover and may have
                // to stay visible there.
                covers[a].index = std::min(covers[a].index, covers[b].index);
                covers.erase(covers.begin() + static_cast<std::ptrdiff_t>(b));
                // The erase shifts the elements behind b and ends the use of p and q, so both
                // loops stop and the search starts again.
                merged = true;
            }
    }
    // A piece of an earlier picture: its screen rectangle and the source pixels it shows.
    struct Piece {
        SDL_FRect dst;
        SDL_Rect src;
    };
    std::vector<Piece> pieces, next;
    for (size_t i = 0; i < commands_.size(); ++i) {
        DrawCommand d = commands_[i];
        // The mark also holds for every piece cut from this copy, since a piece shows part of the
        // same source rectangle.
        d.opaque = opaque[i];
        // Flipped copies and geometry are never cut, though a flipped copy can still serve as a
        // cover for earlier commands.
        const bool cuttable = d.kind == DrawCommand::Kind::Clear || d.kind == DrawCommand::Kind::Fill ||
                              (d.kind == DrawCommand::Kind::Copy && d.flip == SDL_FLIP_NONE && d.rect.w > 0 && d.rect.h > 0);
        bool hidden = false;
        if (cuttable) {
            pieces.clear();
            if (d.kind == DrawCommand::Kind::Clear) {
                const IBox b = (d.rect.w == 0 && d.rect.h == 0) ? target : FromRect(d.rect);
                pieces.push_back({{static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 - b.x0),
                                   static_cast<float>(b.y1 - b.y0)},
                                  {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}});
            } else {
                // A fill has no source, so its piece carries a dummy one.
                pieces.push_back({d.dst, d.kind == DrawCommand::Kind::Copy ? d.rect : SDL_Rect{0, 0, 1, 1}});
            }
            bool cut = false;
            for (const Cover& c : covers) {
                // A command is cut neither by itself nor by covers drawn before it.
                if (c.index <= i) continue;
                next.clear();
                for (const Piece& p : pieces) {
                    // The cover, shrunk to whole source pixels of this piece (a clear or fill
                    // counts one source pixel per screen pixel).
                    const bool copy = d.kind == DrawCommand::Kind::Copy;
                    const float sx = copy ? p.dst.w / static_cast<float>(p.src.w) : 1.0f;
                    const float sy = copy ? p.dst.h / static_cast<float>(p.src.h) : 1.0f;
                    const int sw = copy ? p.src.w : static_cast<int>(std::lround(p.dst.w));
                    const int sh = copy ? p.src.h : static_cast<int>(std::lround(p.dst.h));
                    auto lo = [](float v) { return static_cast<int>(std::ceil(v - 1e-3f)); };
                    auto hi = [](float v) { return static_cast<int>(std::floor(v + 1e-3f)); };
                    // The hole is counted in source pixels from the piece's corner and rounded
                    // inwards, so the remaining strips reach slightly under the cover and leave no
                    // gap. For a piece at x 0, 100 source pixels wide at scale 2, a cover from 51
                    // to 151 gives 25.5 and 75.5, hence 26 and 75: the strips end at 52 and resume
                    // at 150.
                    const int k0 = std::clamp(lo((static_cast<float>(c.box.x0) - p.dst.x) / sx), 0, sw);
                    const int k1 = std::clamp(hi((static_cast<float>(c.box.x1) - p.dst.x) / sx), 0, sw);
                    const int m0 = std::clamp(lo((static_cast<float>(c.box.y0) - p.dst.y) / sy), 0, sh);
                    const int m1 = std::clamp(hi((static_cast<float>(c.box.y1) - p.dst.y) / sy), 0, sh);
                    if (k1 <= k0 || m1 <= m0) {
                        next.push_back(p);
                        continue;
                    }
                    cut = true;
                    auto part = [&](int a0, int b0, int a1, int b1) {
                        if (a1 <= a0 || b1 <= b0) return;
                        Piece q;
                        // Edges the piece shares with the picture stay exactly where the picture's
                        // are (whole pixels); the others lie under the cover.
                        auto at = [](float start, float size, int k, int n, float scale) {
                            return k == 0 ? start : k == n ? start + size : start + static_cast<float>(k) * scale;
                        };
                        const float qx0 = at(p.dst.x, p.dst.w, a0, sw, sx), qx1 = at(p.dst.x, p.dst.w, a1, sw, sx);
                        const float qy0 = at(p.dst.y, p.dst.h, b0, sh, sy), qy1 = at(p.dst.y, p.dst.h, b1, sh, sy);
                        q.dst = {qx0, qy0, qx1 - qx0, qy1 - qy0};
                        q.src = copy ? SDL_Rect{p.src.x + a0, p.src.y + b0, a1 - a0, b1 - b0} : SDL_Rect{0, 0, 1, 1};
                        next.push_back(q);
                    };
                    // The upper and lower strips take the full width, the side strips only the
                    // rows between, so no pixel is in two strips; a translucent picture would
                    // otherwise be blended twice there. A 10 by 10 piece with a hole from 3 to 7
                    // across and 2 to 6 down leaves 20 + 40 + 12 + 12 = 84 pixels.
                    part(0, 0, sw, m0);    // above the cover
                    part(0, m1, sw, sh);   // below it
                    part(0, m0, k0, m1);   // left of it
                    part(k1, m0, sw, m1);  // right of it
                }
                // The strips become the input for the next cover, so several covers together can
                // hide a command that none hides alone.
                pieces.swap(next);
                if (pieces.empty()) break;
            }
            hidden = cut && pieces.empty();
            if (cut && !hidden) {
                for (const Piece& p : pieces) {
                    DrawCommand piece = d;
                    if (d.kind == DrawCommand::Kind::Copy) {
                        piece.dst = p.dst;
                        piece.rect = p.src;
                    } else if (d.kind == DrawCommand::Kind::Fill) {
                        piece.dst = p.dst;
                    } else {
                        // Each piece of a whole-target clear gets a real rectangle here, so Play
                        // fills just that part instead of clearing everything.
                        piece.rect = {static_cast<int>(std::lround(p.dst.x)), static_cast<int>(std::lround(p.dst.y)),
                                      static_cast<int>(std::lround(p.dst.w)), static_cast<int>(std::lround(p.dst.h))};
                    }
                    out.commands_.push_back(piece);
                }
                continue;
            }
        }
        // Reached by commands that cannot be cut or that no cover touched; they are passed on
        // whole.
        if (!hidden) out.commands_.push_back(d);
    }
}

bool DrawList::operator==(const DrawList& o) const {
    // SDL_Vertex is a position, a colour and a texture point, all 4-byte fields: no padding.
    static_assert(sizeof(SDL_Vertex) == 20, "SDL_Vertex without padding");
    // The sizes are compared before memcmp so that it cannot read past the shorter array, and
    // empty arrays skip it because their data pointer may be null. Vertices are compared byte by
    // byte, so 0.0 and -0.0 count as different there.
    return commands_ == o.commands_ && indices_ == o.indices_ && vertices_.size() == o.vertices_.size() &&
           (vertices_.empty() || std::memcmp(vertices_.data(), o.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0);
}

}  // namespace engine
