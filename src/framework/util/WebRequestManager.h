#pragma once
// Downloads of images (player avatars and the like) as textures.
//
//   WebRequestManager::Instance()->LoadTexture(url, [](std::shared_ptr<Texture2D> t) { ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Coroutine.h"
#include "engine/Object.h"
#include "framework/core/Singleton.h"

namespace VektaFramework {

// A decoded image: RGBA pixels, 8 bits each, rows from the top.
class Texture2D : public engine::Object {
public:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // Decodes a PNG, JPEG, GIF or BMP picture; none (and `error` says why) when the bytes are no
    // such picture or its header claims more than kMaxPixels pixels or kMaxSide a side: nothing
    // is decoded then, so a small download cannot make the game allocate gigabytes.
    static std::shared_ptr<Texture2D> Decode(const std::string& bytes, std::string& error);
    static constexpr long long kMaxSide = 8192;
    static constexpr long long kMaxPixels = 4096LL * 4096LL;
};

class WebRequestManager : public SceneSingleton<WebRequestManager> {
public:
    using TextureCall = std::function<void(std::shared_ptr<Texture2D>)>;
    // Downloads the image at `url` (http or https only) and passes it to `successCall`. Nothing
    // happens for an empty address; a failed download or a body that is not an image is logged
    // and calls nothing.
    void LoadTexture(const std::string& url, TextureCall successCall);

    // Redirects an image download may follow (http and https only).
    static constexpr long kMaxImageRedirects = 3;

private:
    engine::Co LoadTextureSequence(std::string url, TextureCall successCall);
};

}  // namespace VektaFramework
