#include "framework/util/WebRequestManager.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>

#include "engine/Http.h"
#include "engine/Log.h"

namespace VektaFramework {

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "the answer is empty";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    if (!surface) {
        error = std::string("not an image (") + IMG_GetError() + ")";
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) {
        error = SDL_GetError();
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>();
    t->width = rgba->w;
    t->height = rgba->h;
    t->pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        std::copy(row, row + static_cast<size_t>(rgba->w) * 4,
                  t->pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4));
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return t;
}

namespace {
bool IsWebAddress(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}
}  // namespace

void WebRequestManager::LoadTexture(const std::string& url, TextureCall successCall) {
    StartCoroutine(LoadTextureSequence(url, std::move(successCall)));
}

engine::Co WebRequestManager::LoadTextureSequence(std::string url, TextureCall successCall) {
    if (!url.empty()) {
        if (!IsWebAddress(url)) {
            // Addresses come from outside (server answers): never let one reach a local file.
            engine::Log::Warning("image download refused: \"" + url + "\" is not an http(s) address");
        } else {
            engine::HttpRequest request;
            request.url = url;
            request.maxBodyBytes = engine::kMaxImageBytes;
            request.maxRedirects = kMaxImageRedirects;
            auto exchange = engine::Http::Send(std::move(request));
            co_await engine::WaitForHttp(exchange);
            if (exchange->networkError || exchange->httpError() || !exchange->response.error.empty() ||
                exchange->response.status <= 0) {
                std::string text = exchange->ErrorText();
                if (text.empty()) text = exchange->response.error;
                engine::Log::Warning("image download failed: " + url + ": " + text);
            } else {
                std::string error;
                auto texture = Texture2D::Decode(exchange->response.body, error);
                if (!texture) {
                    engine::Log::Warning("image download failed: " + url + ": " + error);
                } else {
                    texture->SetName(url);
                    if (successCall) successCall(texture);
                }
            }
        }
    }
    co_await engine::NextFrame{};
}

}  // namespace VektaFramework
