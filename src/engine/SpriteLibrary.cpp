// Art loaded by name for sprites and UI images. The art folder's sprites.json describes each
// picture (pixels per unit, pivot measured from the top, 9-slice borders); pictures it does not
// describe get 100 pixels per unit, a centred pivot and no borders.
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/World.h"

namespace engine {
namespace {

struct ArtInfo {
    bool tried = false;
    bool ok = false;
    int w = 0, h = 0;
};

struct ArtMeta {
    float ppu = 100;
    // The file holds the picture at this fraction of its size (the page ships smaller files):
    // the sprite keeps the full size, so layout, pixels per unit and borders stay as drawn.
    float fileScale = 1;
    Vector2 pivot{0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0};  // left, bottom, right, top
};

struct Library {
    std::string assetDir;
    std::uint64_t assetsVersion = 0;
    bool metaLoaded = false;
    std::map<std::string, ArtMeta> meta;
    std::map<std::string, ArtInfo> infos;
    std::map<std::pair<std::string, float>, std::shared_ptr<Sprite>> cache;
};

Library& Lib() {
    static Library l;
    // A different asset folder or source (tests switch them) starts a fresh library.
    if (l.assetDir != Application::assetPath() || l.assetsVersion != Assets::Version()) {
        l = Library{};
        l.assetDir = Application::assetPath();
        l.assetsVersion = Assets::Version();
    }
    return l;
}

float Num(const nlohmann::json& j, const char* k, float dflt) {
    auto it = j.find(k);
    return it != j.end() && it->is_number() ? it->get<float>() : dflt;
}

void LoadMeta(Library& l) {
    if (l.metaLoaded) return;
    l.metaLoaded = true;
    const std::string path = "art/sprites.json";
    const auto text = Assets::Read(path);
    if (!text) return;
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) {
        Log::Error("art: " + Assets::Describe(path) + " is not a sprite list; using defaults");
        return;
    }
    for (auto& s : j["sprites"]) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) continue;
        ArtMeta m;
        const float ppu = Num(s, "pixelsPerUnit", 100);
        m.ppu = ppu > 0 ? ppu : 100;
        const float scale = Num(s, "fileScale", 1);
        m.fileScale = scale > 0 && scale <= 1 ? scale : 1;
        if (auto p = s.find("pivot");
            p != s.end() && p->is_array() && p->size() == 2 && (*p)[0].is_number() && (*p)[1].is_number())
            m.pivot = {(*p)[0].get<float>(), 1.0f - (*p)[1].get<float>()};
        if (auto b = s.find("border"); b != s.end() && b->is_object()) {
            m.border[0] = std::max(0.0f, Num(*b, "left", 0));
            m.border[1] = std::max(0.0f, Num(*b, "bottom", 0));
            m.border[2] = std::max(0.0f, Num(*b, "right", 0));
            m.border[3] = std::max(0.0f, Num(*b, "top", 0));
        }
        l.meta[s["name"].get<std::string>()] = m;
    }
}

bool SafeArtName(const std::string& n) {
    if (n.empty() || n.size() > 128 || n.find("..") != std::string::npos || n.front() == '/') return false;
    for (char c : n)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/' || c == '.')) return false;
    return true;
}

Color PlaceholderColour(const std::string& name) {
    // A stable colour per name so different missing pictures can be told apart.
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return Color::FromBytes(96 + static_cast<int>(h & 127), 96 + static_cast<int>((h >> 8) & 127),
                            96 + static_cast<int>((h >> 16) & 127));
}

// The size of a PNG picture from its header (the signature and the IHDR chunk that must come
// first), without decoding its pixels; false when the file is no PNG.
bool PngSize(const std::string& file, int& w, int& h) {
    unsigned char b[24] = {};
    if (file.size() < sizeof b) return false;
    std::memcpy(b, file.data(), sizeof b);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    auto be = [&](int at) {
        return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) |
               std::uint32_t{b[at + 3]};
    };
    const std::uint32_t pw = be(16), ph = be(20);
    if (pw == 0 || ph == 0 || pw > 0x7fffffffu || ph > 0x7fffffffu) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& artName, float ppu) {
    auto& lib = Lib();
    auto key = std::make_pair(artName, ppu);
    if (auto it = lib.cache.find(key); it != lib.cache.end()) return it->second;
    LoadMeta(lib);

    const std::string rel = "art/" + artName + ".png";
    auto& info = lib.infos[artName];
    if (!info.tried) {
        info.tried = true;
        if (!SafeArtName(artName)) {
            Log::Error("art: refused the picture name \"" + artName + "\"");
        } else {
            // Only the size is needed here (the renderer loads the pixels when it draws them).
            const auto file = Assets::Read(rel);
            if (file && PngSize(*file, info.w, info.h)) {
                info.ok = true;
            } else if (SDL_Surface* s =
                           file ? IMG_Load_RW(SDL_RWFromConstMem(file->data(), static_cast<int>(file->size())), 1) : nullptr) {
                info.ok = true;
                info.w = s->w;
                info.h = s->h;
                SDL_FreeSurface(s);
            } else {
                Log::Warning("art: no picture " + Assets::Describe(rel) + " (" + (file ? IMG_GetError() : "missing") +
                             "); drawing a plain rectangle");
            }
        }
    }
    ArtMeta meta;
    if (auto it = lib.meta.find(artName); it != lib.meta.end()) meta = it->second;
    const float useP = ppu > 0 ? ppu : meta.ppu;
    std::shared_ptr<Sprite> s;
    if (info.ok) {
        const float w = std::round(static_cast<float>(info.w) / meta.fileScale);
        const float h = std::round(static_cast<float>(info.h) / meta.fileScale);
        s = Make(artName, rel, {0, 0, w, h}, useP, meta.pivot);
        for (int i = 0; i < 4; ++i) s->border[i] = meta.border[i];
    } else {
        s = Make(artName, "", {0, 0, 100, 100}, useP, meta.pivot);
        s->placeholder = PlaceholderColour(artName);
    }
    lib.cache[key] = s;
    return s;
}

}  // namespace engine
