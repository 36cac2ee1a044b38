#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderBackend.h"

namespace engine {

bool RenderBackend::SavePng(const std::string& path) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!ReadPixels(px, w, h) || w <= 0 || h <= 0) {
        Log::Error("screenshot: nothing was drawn to save in " + path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) {
        Log::Error(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("screenshot: cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

namespace {

class NullBackend final : public RenderBackend {
public:
    NullBackend(int w, int h) : w_(w), h_(h) {}
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    void Resize(int w, int h) override {
        w_ = w;
        h_ = h;
    }
    void Clear(Color, Rect) override {}
    TextureHandle Texture(const std::string&) override { return nullptr; }
    TextureHandle TextTexture(const TextRequest&) override { return nullptr; }
    TextureHandle TextTexture(const TextRequest&, const std::string&) override { return nullptr; }
    void TextureSize(TextureHandle, int* w, int* h) override { *w = *h = 0; }
    void DrawTriangles(TextureHandle, const RenderVertex*, int, const int*, int) override {}
    void SetClip(const Rect*) override {}
    bool ReadPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

private:
    int w_, h_;
};

class SdlBackend final : public RenderBackend {
public:
    // `window` is the window the renderer draws into (none for a surface); the renderer itself
    // presents to it, so it is not kept.
    SdlBackend(SDL_Renderer* r, SDL_Surface* surface, SDL_Window* /*window*/, bool owns, const char* name,
               bool skipUnchanged = false, bool lessFill = false)
        : r_(r), surface_(surface), owns_(owns), name_(name), skipUnchanged_(skipUnchanged), lessFill_(lessFill), opacity_(this) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        UpdateSize();
    }
    ~SdlBackend() override {
        for (auto& [k, t] : textures_)
            if (t.tex) SDL_DestroyTexture(t.tex);
        for (auto& [k, t] : texts_)
            if (t.tex) SDL_DestroyTexture(t.tex);
        if (owns_) {
            SDL_DestroyRenderer(r_);
            if (surface_) SDL_FreeSurface(surface_);
        }
    }
    const char* name() const override { return name_; }
    bool drawsPixels() const override { return true; }
    int width() const override { return w_; }
    int height() const override { return h_; }
    void Resize(int, int) override { UpdateSize(); }

    void BeginFrame() override {
        ++frame_;
        list_.Clear();
        list_.SetClip(nullptr);
    }

    void Clear(Color c, Rect vp) override {
        SDL_Rect rr{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(std::lround(vp.width)),
                    static_cast<int>(std::lround(vp.height))};
        list_.ClearRect({B(c.r), B(c.g), B(c.b), B(c.a)}, rr, rr.x <= 0 && rr.y <= 0 && rr.w >= w_ && rr.h >= h_);
    }

    TextureHandle Texture(const std::string& assetPath) override {
        if (assetPath.empty()) return nullptr;
        Recent& recent = recent_[((reinterpret_cast<std::uintptr_t>(&assetPath) >> 3) * 0x9E3779B97F4A7C15ull) >> 56];
        if (recent.name == &assetPath && recent.entry->first == assetPath) {
            recent.entry->second.lastFrame = frame_;
            return recent.entry->second.tex;
        }
        auto it = textures_.find(assetPath);
        if (it != textures_.end()) {
            it->second.lastFrame = frame_;
            recent = {&assetPath, &*it};
            return it->second.tex;
        }
        // Every picture becomes 32-bit ARGB first: SDL's software triangle drawing misreads
        // textures of other formats (24-bit pictures came out as noise).
        SDL_Texture* t = nullptr;
        std::shared_ptr<OpaqueMask> mask;
        SDL_RWops* file = Assets::Open(assetPath);
        if (SDL_Surface* raw = file ? IMG_Load_RW(file, 1) : nullptr) {
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0)) {
                t = SDL_CreateTextureFromSurface(r_, argb);
                if (t && optimise()) mask = OpaqueMask::Of(argb);
                SDL_FreeSurface(argb);
                ++textureEpoch_;
            }
            SDL_FreeSurface(raw);
        }
        if (t && mask) masks_[t] = mask;
        if (!t) {
            Log::Warning("render: cannot load " + Assets::Describe(assetPath) + ": " + (file ? IMG_GetError() : "missing"));
        } else {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
        int tw = 0, th = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        auto made = textures_.insert_or_assign(assetPath,
                                               Picture{t, frame_, static_cast<size_t>(tw) * static_cast<size_t>(th) * 4, mask});
        recent = {&assetPath, &*made.first};
        return t;
    }

    TextureHandle TextTexture(const TextRequest& req) override { return TextTexture(req, req.Key()); }

    TextureHandle TextTexture(const TextRequest& req, const std::string& key) override {
        auto it = texts_.find(key);
        if (it != texts_.end()) {
            it->second.lastFrame = frame_;
            return it->second.tex;
        }
        SDL_Texture* t = nullptr;
        if (SDL_Surface* s = Fonts::Render(req)) {
            t = SDL_CreateTextureFromSurface(r_, s);
            ++textureEpoch_;
            if (t) {
                SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
                // The texture holds the pixels now.
                Fonts::Release(req);
            }
        }
        int tw = 0, th = 0;
        if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        const size_t bytes = static_cast<size_t>(tw) * static_cast<size_t>(th) * 4;
        LimitTexts(bytes);
        texts_[key] = {t, frame_, bytes};
        textBytes_ += bytes;
        return t;
    }

    void TextureSize(TextureHandle t, int* w, int* h) override {
        *w = *h = 0;
        if (t) SDL_QueryTexture(static_cast<SDL_Texture*>(t), nullptr, nullptr, w, h);
    }

    void SetLinearFiltering(TextureHandle t, bool linear) override {
        if (!t) return;
        auto* tex = static_cast<SDL_Texture*>(t);
        SDL_ScaleMode now = SDL_ScaleModeLinear;
        const SDL_ScaleMode want = linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        if (SDL_GetTextureScaleMode(tex, &now) == 0 && now == want) return;
        SDL_SetTextureScaleMode(tex, want);
        ++textureEpoch_;
    }

    // Quad k of a mesh: vertices 4k..4k+3 indexed {0, 1, 2, 0, 2, 3} + 4k, axis-aligned, one colour
    // (as AddQuad makes them).
    static bool IsCopyQuad(const RenderVertex* v, const int* idx, int base) {
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 6; ++i)
            if (idx[i] != kQuad[i] + base) return false;
        // 0 lower left, 1 upper left, 2 upper right, 3 lower right (pixels, y down).
        auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        if (!same(v[0].x, v[1].x) || !same(v[2].x, v[3].x) || !same(v[1].y, v[2].y) || !same(v[0].y, v[3].y)) return false;
        for (int i = 1; i < 4; ++i)
            if (!(v[i].color == v[0].color)) return false;
        return same(v[0].u, v[1].u) && same(v[2].u, v[3].u) && same(v[1].v, v[2].v) && same(v[0].v, v[3].v);
    }

    // A mesh made only of such quads (simple and sliced images) is drawn quad by quad as copies:
    // faster than triangles, and SDL's software triangle drawing misplaces texels of large
    // triangles.
    bool DrawAsCopies(TextureHandle tex, const RenderVertex* v, int n, const int* idx, int ni) {
        if (n % 4 != 0 || ni != n / 4 * 6) return false;
        for (int k = 0; k < n / 4; ++k)
            if (!IsCopyQuad(v + 4 * k, idx + 6 * k, 4 * k)) return false;
        for (int k = 0; k < n / 4; ++k) CopyQuad(tex, v + 4 * k);
        return true;
    }

    void CopyQuad(TextureHandle tex, const RenderVertex* v) {
        float x0 = v[0].x, x1 = v[2].x, y0 = v[1].y, y1 = v[0].y;
        float u0 = v[0].u, u1 = v[2].u, t0 = v[1].v, t1 = v[0].v;
        int flip = SDL_FLIP_NONE;
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(u0, u1);
        }
        if (y1 < y0) {
            std::swap(y0, y1);
            std::swap(t0, t1);
        }
        if (u1 < u0) {
            std::swap(u0, u1);
            flip |= SDL_FLIP_HORIZONTAL;
        }
        if (t1 < t0) {
            std::swap(t0, t1);
            flip |= SDL_FLIP_VERTICAL;
        }
        // Edges on whole pixels, each rounded once, so the pieces of a sliced image meet without
        // a seam.
        x0 = std::round(x0), x1 = std::round(x1), y0 = std::round(y0), y1 = std::round(y1);
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (dst.w <= 0 || dst.h <= 0) return;
        const Color& c = v[0].color;
        const SDL_Color mod{B(c.r), B(c.g), B(c.b), B(c.a)};
        if (!tex) {
            list_.Fill(mod, dst);
            return;
        }
        auto* t = static_cast<SDL_Texture*>(tex);
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(t0 * th)), 0, 0};
        src.w = std::max(1, static_cast<int>(std::lround(u1 * tw)) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(t1 * th)) - src.y);
        list_.Copy(t, src, dst, static_cast<SDL_RendererFlip>(flip), mod);
    }

    void DrawTriangles(TextureHandle tex, const RenderVertex* v, int n, const int* idx, int ni) override {
        if (n <= 0) return;
        if (DrawAsCopies(tex, v, n, idx, ni)) return;
        verts_.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            const RenderVertex& s = v[i];
            verts_[static_cast<size_t>(i)] =
                SDL_Vertex{{s.x, s.y}, {B(s.color.r), B(s.color.g), B(s.color.b), B(s.color.a)}, {s.u, s.v}};
        }
        list_.Geometry(static_cast<SDL_Texture*>(tex), verts_.data(), n, idx, ni);
    }

    void SetClip(const Rect* p) override {
        if (!p) {
            list_.SetClip(nullptr);
            return;
        }
        SDL_Rect rr{static_cast<int>(p->x), static_cast<int>(p->y), std::max(0, static_cast<int>(std::lround(p->width))),
                    std::max(0, static_cast<int>(std::lround(p->height)))};
        list_.SetClip(&rr);
    }

    // The recorded frame is played on the renderer, unless this backend skips frames that are
    // exactly the one it drew last (same calls, no texture made or freed since).
    void EndFrame() override {
        const bool same = skipUnchanged_ && !invalid_ && textureEpoch_ == drawnEpoch_ && list_ == drawn_;
        if (same) {
            changed_ = false;
            return;
        }
        if (optimise()) {
            // A cover must hide at least a fiftieth of the screen to be looked for: the work is
            // worth it for the background, the board and dialogs, not for a cell.
            list_.Optimise(opacity_, w_, h_, played_, w_ * h_ / 50);
            played_.Play(r_);
        } else {
            list_.Play(r_);
        }
        SDL_RenderFlush(r_);
        std::swap(list_, drawn_);
        drawnEpoch_ = textureEpoch_;
        invalid_ = false;
        changed_ = true;
    }

    bool frameChanged() const override { return changed_; }
    void Invalidate() override { invalid_ = true; }
    const DrawList* lastFrame() const override { return optimise() ? &played_ : &drawn_; }

    void Present() override {
        if (!surface_) SDL_RenderPresent(r_);
    }

    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override {
        SDL_RenderFlush(r_);
        w = w_;
        h = h_;
        rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
        if (surface_) {
            SDL_ConvertPixels(w, h, surface_->format->format, surface_->pixels, surface_->pitch, SDL_PIXELFORMAT_ABGR8888,
                              rgba.data(), w * 4);
            return true;
        }
        return SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba.data(), w * 4) == 0;
    }

    // Texts not drawn for two seconds' worth of frames go (a counting score makes a new text
    // every frame). Pictures not drawn for ten seconds' worth are idle (the launch screen's, a
    // dialog's while the game goes on, the tutorial's): past a megabyte of them, the longest
    // undrawn go, and are loaded again when drawn again (a millisecond or two for most).
    // Pictures that failed to load stay remembered, so they are not retried every frame.
    void Trim() override {
        std::vector<std::pair<long long, std::string>> idle;
        size_t idleBytes = 0;
        for (const auto& [k, p] : textures_)
            if (p.tex && frame_ - p.lastFrame > kPictureFrames) {
                idle.emplace_back(p.lastFrame, k);
                idleBytes += p.bytes;
            }
        std::sort(idle.begin(), idle.end());
        for (const auto& [f, k] : idle) {
            if (idleBytes <= kIdlePictureBytes) break;
            auto it = textures_.find(k);
            idleBytes -= it->second.bytes;
            masks_.erase(it->second.tex);
            SDL_DestroyTexture(it->second.tex);
            ++textureEpoch_;
            recent_.fill({});
            textures_.erase(it);
        }
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (frame_ - it->second.lastFrame > kTextFrames)
                it = DropText(it);
            else
                ++it;
        }
        // Fonts that made no text for a while close (a dialog's title size, the tally's): most
        // of the time only the counting score's font makes new texts.
        Fonts::CloseIdleFonts(kFontIdleMs);
    }

    std::size_t textBytes() const override { return textBytes_; }

    std::size_t pictureBytes() const override {
        std::size_t n = 0;
        for (const auto& [k, t] : textures_)
            if (t.tex) n += t.bytes;
        return n;
    }

    void ReleaseCaches() override {
        masks_.clear();
        for (auto& [k, t] : textures_)
            if (t.tex) SDL_DestroyTexture(t.tex);
        recent_.fill({});
        textures_.clear();
        for (auto& [k, t] : texts_)
            if (t.tex) SDL_DestroyTexture(t.tex);
        texts_.clear();
        textBytes_ = 0;
        ++textureEpoch_;
    }

private:
    static Uint8 B(float f) { return static_cast<Uint8>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); }
    void UpdateSize() {
        if (surface_) {
            w_ = surface_->w;
            h_ = surface_->h;
        } else {
            SDL_GetRendererOutputSize(r_, &w_, &h_);
        }
    }
    static constexpr long long kTextFrames = 120;
    static constexpr long long kPictureFrames = 600;
    static constexpr size_t kIdlePictureBytes = 1u << 20;
    static constexpr std::uint32_t kFontIdleMs = 10000;
    // Which pixels of a picture are wholly opaque (a bit each), and the opaque cores found in it
    // so far by source rectangle: what the draw list's cover search asks.
    struct OpaqueMask {
        int w = 0, h = 0, words = 0;
        std::vector<std::uint64_t> bits;
        mutable std::map<std::array<int, 4>, SDL_Rect> cores;  // w == 0: none
        static std::shared_ptr<OpaqueMask> Of(SDL_Surface* argb) {
            auto m = std::make_shared<OpaqueMask>();
            m->w = argb->w;
            m->h = argb->h;
            m->words = (m->w + 63) / 64;
            m->bits.assign(static_cast<size_t>(m->words) * static_cast<size_t>(m->h), 0);
            SDL_LockSurface(argb);
            for (int y = 0; y < m->h; ++y) {
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
                for (int x = 0; x < m->w; ++x)
                    if ((row[x] >> 24) == 255) m->bits[static_cast<size_t>(y * m->words + x / 64)] |= 1ull << (x % 64);
            }
            SDL_UnlockSurface(argb);
            return m;
        }
        bool Row(int y, int x0, int x1) const {
            for (int x = x0; x < x1;) {
                const std::uint64_t word = bits[static_cast<size_t>(y * words + x / 64)];
                const int from = x % 64, to = std::min(64, from + (x1 - x));
                const std::uint64_t want = (to == 64 ? ~0ull : ((1ull << to) - 1)) & ~((1ull << from) - 1);
                if ((word & want) != want) return false;
                x += to - from;
            }
            return true;
        }
        // Transparent (not wholly opaque) pixels of a row or column stretch.
        int RowGaps(int y, int x0, int x1) const {
            int gaps = 0;
            for (int x = x0; x < x1; ++x) gaps += !(bits[static_cast<size_t>(y * words + x / 64)] >> (x % 64) & 1);
            return gaps;
        }
        int ColumnGaps(int x, int y0, int y1) const {
            int gaps = 0;
            for (int y = y0; y < y1; ++y) gaps += !(bits[static_cast<size_t>(y * words + x / 64)] >> (x % 64) & 1);
            return gaps;
        }
        bool All(const SDL_Rect& r) const {
            for (int y = r.y; y < r.y + r.h; ++y)
                if (!Row(y, r.x, r.x + r.w)) return false;
            return true;
        }
    };
    struct Picture {
        SDL_Texture* tex;
        long long lastFrame;
        size_t bytes;
        std::shared_ptr<OpaqueMask> mask;
    };
    class Opacity final : public TextureOpacity {
    public:
        explicit Opacity(const SdlBackend* b) : b_(b) {}
        const OpaqueMask* Mask(SDL_Texture* t, const SDL_Rect& src) const {
            auto it = b_->masks_.find(t);
            if (it == b_->masks_.end()) return nullptr;
            const OpaqueMask* m = it->second.get();
            if (src.x < 0 || src.y < 0 || src.w <= 0 || src.h <= 0 || src.x + src.w > m->w || src.y + src.h > m->h)
                return nullptr;
            return m;
        }
        bool Opaque(SDL_Texture* t, const SDL_Rect& src) const override {
            SDL_Rect core;
            return OpaqueCore(t, src, &core) && core.x == src.x && core.y == src.y && core.w == src.w && core.h == src.h;
        }
        bool OpaqueCore(SDL_Texture* t, const SDL_Rect& src, SDL_Rect* core) const override {
            const OpaqueMask* m = Mask(t, src);
            if (!m) return false;
            const std::array<int, 4> key{src.x, src.y, src.w, src.h};
            auto it = m->cores.find(key);
            if (it == m->cores.end()) {
                // Trim, one row or column at a time, the edge with the largest share of
                // transparent pixels, until no edge has any (a soft rim along one side goes before
                // the few pixels of a rounded corner); what is left must be opaque throughout.
                int x0 = src.x, y0 = src.y, x1 = src.x + src.w, y1 = src.y + src.h;
                while (x0 < x1 && y0 < y1) {
                    const double w = x1 - x0, h = y1 - y0;
                    const double share[4] = {m->RowGaps(y0, x0, x1) / w, m->RowGaps(y1 - 1, x0, x1) / w,
                                             m->ColumnGaps(x0, y0, y1) / h, m->ColumnGaps(x1 - 1, y0, y1) / h};
                    const int worst = static_cast<int>(std::max_element(share, share + 4) - share);
                    if (share[worst] <= 0) break;
                    if (worst == 0) ++y0;
                    if (worst == 1) --y1;
                    if (worst == 2) ++x0;
                    if (worst == 3) --x1;
                }
                SDL_Rect r{x0, y0, x1 - x0, y1 - y0};
                if (r.w <= 0 || r.h <= 0 || !m->All(r)) r = {0, 0, 0, 0};
                it = m->cores.emplace(key, r).first;
            }
            if (it->second.w == 0) return false;
            *core = it->second;
            return true;
        }

    private:
        const SdlBackend* b_;
    };
    // A GPU window's frames are drawn with less fill work (opaque pictures unblended, hidden
    // parts left out): a GPU samples each screen pixel of a cut piece as in the whole picture.
    // A picture kept in memory (headless) is drawn call for call, byte-stable, and so is SDL's
    // software renderer, which rounds a piece's fractional edges to its own pixels.
    bool optimise() const { return lessFill_; }
    struct TextTex {
        SDL_Texture* tex;
        long long lastFrame;
        size_t bytes;
    };
    // A counting score makes a new text every frame, and each would wait two seconds before it
    // goes: past a megabyte of texts, those not drawn in this frame or the one before go at
    // once, the longest undrawn first (the texts on screen take well under a megabyte).
    static constexpr size_t kTextBytes = 1u << 20;
    void LimitTexts(size_t incoming) {
        if (textBytes_ + incoming <= kTextBytes) return;
        std::vector<std::pair<long long, std::string>> old;
        for (const auto& [k, t] : texts_)
            if (t.lastFrame < frame_ - 1) old.emplace_back(t.lastFrame, k);
        std::sort(old.begin(), old.end());
        for (const auto& [f, k] : old) {
            if (textBytes_ + incoming <= kTextBytes) break;
            auto it = texts_.find(k);
            DropText(it);
        }
    }
    std::unordered_map<std::string, TextTex>::iterator DropText(std::unordered_map<std::string, TextTex>::iterator it) {
        if (it->second.tex) SDL_DestroyTexture(it->second.tex);
        textBytes_ -= it->second.bytes;
        ++textureEpoch_;
        return texts_.erase(it);
    }
    SDL_Renderer* r_;
    SDL_Surface* surface_;
    bool owns_;
    const char* name_;
    int w_ = 0, h_ = 0;
    long long frame_ = 0;
    std::unordered_map<std::string, Picture> textures_;
    // Recent look-ups by the address of the name asked for (a sprite asks with its own string
    // every frame), checked against the name itself: a picture found again without hashing its
    // path. Entries stay valid until a picture is let go, which empties this.
    struct Recent {
        const std::string* name = nullptr;
        std::pair<const std::string, Picture>* entry = nullptr;
    };
    std::array<Recent, 256> recent_{};
    std::unordered_map<std::string, TextTex> texts_;
    size_t textBytes_ = 0;
    std::vector<SDL_Vertex> verts_;
    DrawList list_, drawn_, played_;
    std::unordered_map<SDL_Texture*, std::shared_ptr<OpaqueMask>> masks_;
    bool skipUnchanged_ = false, lessFill_ = false, invalid_ = true, changed_ = true;
    Opacity opacity_;
    std::uint64_t textureEpoch_ = 0, drawnEpoch_ = 0;
};

}  // namespace

std::unique_ptr<RenderBackend> MakeNullBackend(int w, int h) { return std::make_unique<NullBackend>(w, h); }

std::unique_ptr<RenderBackend> MakeSoftwareBackend(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        Log::Error(std::string("render: no memory surface: ") + SDL_GetError());
        return MakeNullBackend(w, h);
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("render: no software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return MakeNullBackend(w, h);
    }
    return std::make_unique<SdlBackend>(r, s, nullptr, true, "software");
}

std::unique_ptr<RenderBackend> MakeWindowBackend(SDL_Window* window, bool vsync) {
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    // SDL's 2D renderer never tests depth: without this the GL context gets a depth buffer of
    // the window's size (8 MB at 1080 x 1920, held in RAM by a software driver).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        Log::Warning(std::string("render: no accelerated renderer (") + SDL_GetError() + "); using software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error(std::string("render: no renderer for the window: ") + SDL_GetError());
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return MakeNullBackend(w, h);
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    Log::Info(std::string("render: window renderer ") + info.name);
    return std::make_unique<SdlBackend>(r, nullptr, window, true, "window", true, !(info.flags & SDL_RENDERER_SOFTWARE));
}

std::unique_ptr<RenderBackend> WrapRenderer(SDL_Renderer* r, int, int, LessFill less) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    const bool on = less == LessFill::Always || (less == LessFill::OnGpu && !(info.flags & SDL_RENDERER_SOFTWARE));
    return std::make_unique<SdlBackend>(r, nullptr, nullptr, false, "wrapped", false, on);
}

}  // namespace engine
