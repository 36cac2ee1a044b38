#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/ui/FontFiles.h"

namespace engine {
namespace {

struct FontState {
    bool ttfReady = false;
    bool ttfFailed = false;
    FontSource sources[2];
    bool looked[2] = {false, false};
    // Open fonts by (Chinese, style), each at the size of its last text and with when it was
    // last used (SDL ticks). One font per style whose size is changed for each text, rather than
    // one per size: each open font holds its own copy of the face's tables (a few hundred
    // kilobytes), and a changed size draws exactly what a font opened at that size draws. A font
    // that failed to open stays remembered as none, so it is not tried again every text.
    struct OpenFont {
        TTF_Font* font = nullptr;
        int size = 0;
        std::uint32_t lastUse = 0;
    };
    std::map<std::pair<bool, int>, OpenFont> fonts;
    // Rendered texts, least recently used first.
    std::list<std::pair<std::string, SDL_Surface*>> lru;
    std::unordered_map<std::string, std::list<std::pair<std::string, SDL_Surface*>>::iterator> index;
    size_t bytes = 0;  // pixels of the cached texts
    // Sizes of rendered texts, so measuring a text again needs neither its pixels nor a new
    // rendering (layouts measure their texts every frame).
    std::unordered_map<std::string, std::pair<int, int>> sizes;
};

FontState& F() {
    static FontState s;
    return s;
}

// Fonts and cached texts are let go when the process ends, also when nobody called Shutdown.
struct ReleaseAtExit {
    ~ReleaseAtExit() { Fonts::Shutdown(); }
};
ReleaseAtExit& Releaser() {
    static ReleaseAtExit r;
    return r;
}

// The rendered texts kept: at most this many, and at most this many bytes of pixels (a text at a
// phone's resolution takes tens of kilobytes; the drawn ones live on as textures anyway).
constexpr size_t kMaxCachedTexts = 512;
constexpr size_t kMaxCachedTextBytes = 4u << 20;
constexpr size_t kMaxKnownSizes = 4096;

size_t SurfaceBytes(const SDL_Surface* s) { return s ? static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) : 0; }

std::uint32_t NextCodepoint(const std::string& s, size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    std::uint32_t cp = n == 1 ? c : n == 2 ? (c & 0x1f) : n == 3 ? (c & 0x0f) : (c & 0x07);
    for (int k = 1; k < n; ++k) {
        if (i + static_cast<size_t>(k) >= s.size()) {
            n = k;
            break;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3f);
    }
    i += static_cast<size_t>(n);
    return cp;
}

// The last character of a (non-empty) UTF-8 text.
std::uint32_t NextCodepointAt(const std::string& s) {
    size_t start = s.size();
    while (start > 0 && (static_cast<unsigned char>(s[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) --start;
    size_t i = start;
    return s.empty() ? 0 : NextCodepoint(s, i);
}

// Punctuation that closes (never starts a line) and that opens (never ends one), in Chinese and
// Latin texts.
bool Closes(std::uint32_t cp) {
    static const std::uint32_t kClosing[] = {0xFF0C, 0x3002, 0x3001, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0x201D, 0x2019, 0xFF09,
                                             0x300B, 0x300D, 0x300F, 0x3011, 0x3009, 0x2026, 0x00B7, 0xFF0E, 0x30FC, 0x2014,
                                             ',',    '.',    '!',    '?',    ';',    ':',    ')',    ']',    '}',    '%'};
    return std::find(std::begin(kClosing), std::end(kClosing), cp) != std::end(kClosing);
}
bool Opens(std::uint32_t cp) {
    static const std::uint32_t kOpening[] = {0x201C, 0x2018, 0xFF08, 0x300A, 0x300C, 0x300E, 0x3010, 0x3008, '(', '[', '{'};
    return std::find(std::begin(kOpening), std::end(kOpening), cp) != std::end(kOpening);
}
bool Wide(std::uint32_t cp) { return cp >= 0x2E80; }

// The letters of `text` (any format) laid over a rim grown `width` pixels around them (a round
// dilation of their coverage): a new RGBA surface, 2 * width larger. The rim is made here rather
// than by the font's own outline, which does not follow the synthetic bold of a style.
SDL_Surface* WithRim(SDL_Surface* text, int width, SDL_Color rim) {
    SDL_Surface* src = SDL_ConvertSurfaceFormat(text, SDL_PIXELFORMAT_RGBA32, 0);
    if (!src) return nullptr;
    const int w = src->w + 2 * width, h = src->h + 2 * width;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        SDL_FreeSurface(src);
        return nullptr;
    }
    auto at = [](SDL_Surface* s, int x, int y) { return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4; };
    // The dilation, row by row: the disc is, for each row offset dy, a run of half-width
    // reach[dy]; runs of each half-width are maxima of the one below (the next pixel either side
    // added), made over the letters' coverage padded with zeros (nothing outside the text).
    const int pad = 2 * width, pw = src->w + 2 * pad, ph = src->h + 2 * pad;
    std::vector<std::vector<Uint8>> runs(static_cast<size_t>(width) + 1);
    runs[0].assign(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0);
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x)
            runs[0][static_cast<size_t>(y + pad) * static_cast<size_t>(pw) + static_cast<size_t>(x + pad)] = at(src, x, y)[3];
    for (int k = 1; k <= width; ++k) {
        const std::vector<Uint8>& below = runs[static_cast<size_t>(k - 1)];
        std::vector<Uint8>& run = runs[static_cast<size_t>(k)];
        run.assign(below.size(), 0);
        for (int y = 0; y < ph; ++y) {
            const Uint8* b = below.data() + static_cast<size_t>(y) * static_cast<size_t>(pw);
            Uint8* r = run.data() + static_cast<size_t>(y) * static_cast<size_t>(pw);
            for (int x = 1; x + 1 < pw; ++x) r[x] = std::max(b[x], std::max(b[x - 1], b[x + 1]));
        }
    }
    std::vector<int> reach(static_cast<size_t>(2 * width + 1), 0);
    for (int dy = -width; dy <= width; ++dy) {
        int dx = 0;
        while (dx + 1 <= width && (dx + 1) * (dx + 1) + dy * dy <= width * width + width) ++dx;
        reach[static_cast<size_t>(dy + width)] = dx;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x - width, sy = y - width;
            // Output (x, y) is padded (x + width, y + width); its disc's rows are y + dy.
            int ra = 0;
            for (int dy = -width; dy <= width; ++dy) {
                const std::vector<Uint8>& run = runs[static_cast<size_t>(reach[static_cast<size_t>(dy + width)])];
                ra = std::max<int>(
                    ra, run[static_cast<size_t>(y + width + dy) * static_cast<size_t>(pw) + static_cast<size_t>(x + width)]);
            }
            const float rimA = static_cast<float>(ra) / 255.0f * static_cast<float>(rim.a) / 255.0f;
            float fa = 0, fr = 0, fg = 0, fb = 0;
            if (sx >= 0 && sy >= 0 && sx < src->w && sy < src->h) {
                const Uint8* p = at(src, sx, sy);
                fa = p[3] / 255.0f;
                fr = p[0];
                fg = p[1];
                fb = p[2];
            }
            const float oa = fa + rimA * (1 - fa);
            Uint8* o = at(out, x, y);
            if (oa <= 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            auto mix = [&](float f, Uint8 r) { return static_cast<Uint8>(std::lround((f * fa + r * rimA * (1 - fa)) / oa)); };
            o[0] = mix(fr, rim.r);
            o[1] = mix(fg, rim.g);
            o[2] = mix(fb, rim.b);
            o[3] = static_cast<Uint8>(std::lround(oa * 255.0f));
        }
    SDL_FreeSurface(src);
    return out;
}

bool EnsureTtf() {
    auto& f = F();
    if (f.ttfReady) return true;
    if (f.ttfFailed) return false;
    Releaser();
    if (TTF_Init() != 0) {
        Log::Error(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
        f.ttfFailed = true;
        return false;
    }
    f.ttfReady = true;
    return true;
}

TTF_Font* FontFor(bool cjk, int size, FontStyle style) {
    if (!EnsureTtf()) return nullptr;
    auto& f = F();
    size = std::clamp(size, 4, 400);
    const auto key = std::make_pair(cjk, static_cast<int>(style));
    if (auto it = f.fonts.find(key); it != f.fonts.end()) {
        FontState::OpenFont& open = it->second;
        open.lastUse = SDL_GetTicks();
        if (open.font && open.size != size) {
            if (TTF_SetFontSize(open.font, size) != 0) {
                Log::Warning("text: cannot set the font size " + std::to_string(size) + ": " + TTF_GetError());
                return nullptr;
            }
            open.size = size;
        }
        return open.font;
    }
    Fonts::FontFile(cjk);  // looks the font up once
    const FontSource& source = f.sources[cjk ? 1 : 0];
    TTF_Font* font = nullptr;
    if (!source.file.empty()) {
        if (source.asset) {
            // The font streams from bytes its stream owns, closed with the font.
            SDL_RWops* rw = Assets::Open(source.file);
            font = rw ? TTF_OpenFontIndexRW(rw, 1, size, source.face) : nullptr;
        } else {
            font = TTF_OpenFontIndex(source.file.c_str(), size, source.face);
        }
        if (!font) Log::Error("text: cannot open font " + Fonts::FontFile(cjk) + ": " + TTF_GetError());
    }
    if (font) {
        int st = TTF_STYLE_NORMAL;
        if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) st |= TTF_STYLE_BOLD;
        if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic) st |= TTF_STYLE_ITALIC;
        TTF_SetFontStyle(font, st);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    f.fonts[key] = {font, size, SDL_GetTicks()};
    return font;
}

}  // namespace

std::string TextRequest::Key() const {
    std::string k;
    k.reserve(48 + text.size());
    auto field = [&k](auto value, char end) {
        k += std::to_string(value);
        k += end;
    };
    field(pixelSize, '|');
    field(static_cast<int>(style), '|');
    field(wrapWidth, '|');
    field(align, '|');
    if (outline > 0) {
        k += 'o';
        field(outline, ',');
        field(fillRgba, ',');
        field(outlineRgba, '|');
    }
    k += text;
    return k;
}

bool Fonts::NeedsCjk(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const std::uint32_t cp = NextCodepoint(s, i);
        if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
            (cp >= 0x20000 && cp <= 0x2FFFF))
            return true;
    }
    return false;
}

std::string Fonts::BreakLines(const std::string& text, int width, const std::function<int(const std::string&)>& measure) {
    if (width <= 0) return text;
    // Units that stay together: a wide (Chinese) character, or a run of narrow ones without a
    // space; closing punctuation joins the unit before it and opening punctuation the one after
    // it, so no line starts with "，" or ends with "“". A space only separates units.
    struct Unit {
        std::string text;
        bool spaceBefore = false;
        bool newLineBefore = false;
    };
    std::vector<Unit> units;
    bool space = false, newLine = false, open = false;
    for (size_t i = 0; i < text.size();) {
        const size_t at = i;
        const std::uint32_t cp = NextCodepoint(text, i);
        const std::string ch = text.substr(at, i - at);
        if (cp == '\n') {
            newLine = true;
            space = false;
            continue;
        }
        if (cp == ' ') {
            space = true;
            continue;
        }
        const bool joinsBefore = !units.empty() && !space && !newLine &&
                                 (open || Closes(cp) || (!Wide(cp) && !Wide(NextCodepointAt(units.back().text))));
        if (joinsBefore) {
            units.back().text += ch;
        } else {
            units.push_back({ch, space, newLine});
        }
        open = Opens(cp);
        space = newLine = false;
    }
    std::string out, line;
    for (const Unit& u : units) {
        const std::string joined = line.empty() ? u.text : line + (u.spaceBefore ? " " : "") + u.text;
        if (u.newLineBefore || (!line.empty() && measure(joined) > width)) {
            out += line + "\n";
            line = u.text;
        } else {
            line = joined;
        }
    }
    return out + line;
}

std::string Fonts::FontFile(bool cjk, int* faceIndex) {
    auto& f = F();
    const int k = cjk ? 1 : 0;
    if (!f.looked[k]) {
        f.looked[k] = true;
        f.sources[k] = FindFont(cjk);
        const std::string which = cjk ? "Chinese" : "Latin";
        if (f.sources[k].file.empty())
            Log::Error("text: found no font for " + which + " texts");
        else
            Log::Info("text: " + which + " texts use " + FontFile(cjk));
    }
    if (faceIndex) *faceIndex = f.sources[k].face;
    const FontSource& s = f.sources[k];
    return s.asset ? Assets::Describe(s.file) : s.file;
}

SDL_Surface* Fonts::Render(const TextRequest& r) {
    if (r.text.empty()) return nullptr;
    auto& f = F();
    const std::string key = r.Key();
    if (auto it = f.index.find(key); it != f.index.end()) {
        f.lru.splice(f.lru.end(), f.lru, it->second);
        return it->second->second;
    }
    SDL_Surface* surf = nullptr;
    if (TTF_Font* font = FontFor(NeedsCjk(r.text), r.pixelSize, r.style)) {
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        TTF_SetFontWrappedAlign(font, r.align == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                      : r.align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_LEFT);
#endif
        auto colour = [](std::uint32_t rgba) {
            return SDL_Color{static_cast<Uint8>(rgba >> 24), static_cast<Uint8>(rgba >> 16), static_cast<Uint8>(rgba >> 8),
                             static_cast<Uint8>(rgba)};
        };
        const Uint32 wrap = static_cast<Uint32>(std::max(0, r.wrapWidth));
        const SDL_Color fill = r.outline > 0 ? colour(r.fillRgba) : SDL_Color{255, 255, 255, 255};
        // SDL_ttf breaks a Chinese line after whatever character fills it, punctuation included;
        // such a text gets its line breaks by the usual rule first (Latin texts keep SDL_ttf's).
        std::string broken;
        if (wrap > 0 && NeedsCjk(r.text)) {
            // Measured with the line's own break after it: SDL_ttf counts the break character
            // into the line's width, and would cut a line that fits without it once more.
            broken = BreakLines(r.text, r.wrapWidth, [font](const std::string& line) {
                int w = 0, h = 0;
                TTF_SizeUTF8(font, (line + "\n").c_str(), &w, &h);
                return w;
            });
        }
        surf = TTF_RenderUTF8_Blended_Wrapped(font, broken.empty() ? r.text.c_str() : broken.c_str(), fill, wrap);
        if (!surf) Log::Warning(std::string("text: cannot render a text: ") + TTF_GetError());
#if !SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        // An older SDL_ttf (the browser's port) sets wrapped lines flush left.
        if (surf && wrap > 0 && r.align != 0) AlignWrappedLines(surf, TTF_FontLineSkip(font), r.align);
#endif
        if (surf && r.outline > 0) {
            SDL_Surface* rimmed = WithRim(surf, r.outline, colour(r.outlineRgba));
            SDL_FreeSurface(surf);
            surf = rimmed;
        }
    }
    f.lru.emplace_back(key, surf);
    f.index[key] = std::prev(f.lru.end());
    f.bytes += SurfaceBytes(surf);
    if (f.sizes.size() >= kMaxKnownSizes) f.sizes.clear();
    f.sizes[key] = {surf ? surf->w : 0, surf ? surf->h : 0};
    // Never the text just made: the caller holds it until its next call.
    while (f.lru.size() > 1 && (f.lru.size() > kMaxCachedTexts || f.bytes > kMaxCachedTextBytes)) {
        f.bytes -= SurfaceBytes(f.lru.front().second);
        if (f.lru.front().second) SDL_FreeSurface(f.lru.front().second);
        f.index.erase(f.lru.front().first);
        f.lru.pop_front();
    }
    return surf;
}

void Fonts::Measure(const TextRequest& r, int* w, int* h) {
    if (r.text.empty()) {
        if (w) *w = 0;
        if (h) *h = 0;
        return;
    }
    if (auto it = F().sizes.find(r.Key()); it != F().sizes.end()) {
        if (w) *w = it->second.first;
        if (h) *h = it->second.second;
        return;
    }
    SDL_Surface* s = Render(r);
    if (w) *w = s ? s->w : 0;
    if (h) *h = s ? s->h : 0;
}

void Fonts::Release(const TextRequest& r) {
    auto& f = F();
    auto it = f.index.find(r.Key());
    if (it == f.index.end()) return;
    f.bytes -= SurfaceBytes(it->second->second);
    if (it->second->second) SDL_FreeSurface(it->second->second);
    f.lru.erase(it->second);
    f.index.erase(it);
}

void Fonts::ReleaseCachedTexts() {
    auto& f = F();
    for (auto& [k, s] : f.lru)
        if (s) SDL_FreeSurface(s);
    f.lru.clear();
    f.index.clear();
    f.bytes = 0;
    f.sizes.clear();
}

void Fonts::CloseIdleFonts(std::uint32_t idleMs) {
    auto& f = F();
    const std::uint32_t now = SDL_GetTicks();
    for (auto it = f.fonts.begin(); it != f.fonts.end();) {
        if (it->second.font && now - it->second.lastUse >= idleMs) {
            TTF_CloseFont(it->second.font);
            it = f.fonts.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t Fonts::openFontCount() {
    std::size_t n = 0;
    for (const auto& [k, open] : F().fonts)
        if (open.font) ++n;
    return n;
}

std::size_t Fonts::cachedTextCount() { return F().lru.size(); }
std::size_t Fonts::cachedTextBytes() { return F().bytes; }

void Fonts::AlignWrappedLines(SDL_Surface* text, int lineSkip, int align) {
    if (!text || lineSkip <= 0 || (align != 1 && align != 2) || text->format->BytesPerPixel != 4) return;
    if (SDL_MUSTLOCK(text) && SDL_LockSurface(text) != 0) return;
    const Uint32 alphaMask = text->format->Amask ? text->format->Amask : 0xFF000000u;
    const int w = text->w;
    std::vector<Uint32> row(static_cast<std::size_t>(w));
    for (int top = 0; top < text->h; top += lineSkip) {
        const int bottom = std::min(text->h, top + lineSkip);
        auto line = [&](int y) { return reinterpret_cast<Uint32*>(static_cast<Uint8*>(text->pixels) + y * text->pitch); };
        int left = w, right = -1;
        Uint32 clear = 0;  // transparent in the letters' colour, as SDL_ttf leaves the rest
        for (int y = top; y < bottom; ++y) {
            const Uint32* px = line(y);
            for (int x = 0; x < w; ++x)
                if (px[x] & alphaMask) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    clear = px[x] & ~alphaMask;
                }
        }
        if (right < left) continue;  // an empty line
        const int inked = right - left + 1;
        const int shift = (align == 1 ? (w - inked) / 2 : w - inked) - left;
        if (shift == 0) continue;
        for (int y = top; y < bottom; ++y) {
            Uint32* px = line(y);
            std::fill(row.begin(), row.end(), clear);
            for (int x = left; x <= right; ++x) row[static_cast<std::size_t>(x + shift)] = px[x];
            std::copy(row.begin(), row.end(), px);
        }
    }
    if (SDL_MUSTLOCK(text)) SDL_UnlockSurface(text);
}

void Fonts::Shutdown() {
    auto& f = F();
    ReleaseCachedTexts();
    for (auto& [k, open] : f.fonts)
        if (open.font) TTF_CloseFont(open.font);
    f.fonts.clear();
    if (f.ttfReady) TTF_Quit();
    f.ttfReady = false;
    f.looked[0] = f.looked[1] = false;  // a later start may have other assets (and their fonts)
}

}  // namespace engine
