// Art loaded by name for sprites and UI images.
#include <SDL_image.h>

#include <filesystem>
#include <map>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"

namespace engine {
namespace {

struct ArtInfo {
    bool ok = false;
    int w = 0, h = 0;
};

std::map<std::string, ArtInfo>& Infos() {
    static std::map<std::string, ArtInfo> m;
    return m;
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
    return Color::FromBytes(96 + static_cast<int>(h & 127), 96 + static_cast<int>((h >> 8) & 127), 96 + static_cast<int>((h >> 16) & 127));
}

}  // namespace

std::shared_ptr<Sprite> Sprite::Load(const std::string& artName, float ppu) {
    static std::map<std::pair<std::string, float>, std::shared_ptr<Sprite>> cache;
    auto key = std::make_pair(artName, ppu);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const std::string rel = "art/" + artName + ".png";
    auto& info = Infos()[artName];
    if (!info.ok && info.w == 0) {
        info.w = -1;  // tried
        if (!SafeArtName(artName)) {
            Log::Error("art: refused the picture name \"" + artName + "\"");
        } else {
            const std::string full = (std::filesystem::path(Application::assetPath()) / rel).string();
            if (SDL_Surface* s = IMG_Load(full.c_str())) {
                info.ok = true;
                info.w = s->w;
                info.h = s->h;
                SDL_FreeSurface(s);
            } else {
                Log::Warning("art: no picture " + full + " (" + IMG_GetError() + "); drawing a plain rectangle");
            }
        }
    }
    std::shared_ptr<Sprite> s;
    if (info.ok) {
        s = Make(artName, rel, {0, 0, static_cast<float>(info.w), static_cast<float>(info.h)}, ppu);
    } else {
        s = Make(artName, "", {0, 0, 100, 100}, ppu);
        s->placeholder = PlaceholderColour(artName);
    }
    cache[key] = s;
    return s;
}

}  // namespace engine
