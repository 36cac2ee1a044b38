/*
 * Downloads pictures over http(s) and decodes them into RGBA textures. LoadTexture starts a
 * coroutine that checks the address, sends a size-limited request, waits for it and passes the
 * body to Texture2D::Decode. Decode first reads type and size from the raw header bytes and
 * refuses unknown or oversized pictures; only then does SDL_image decode, with the decoder that
 * the header named. Failures end in a logged warning, and the callback runs only with a finished
 * texture.
 */
#include "framework/util/WebRequestManager.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>

#include "engine/Http.h"
#include "engine/Log.h"

namespace VektaFramework {

namespace {

// What a picture's header says it is, read before anything is decoded: a decoder allocates the
// whole picture from these numbers, and a few hundred bytes of download can claim gigapixels.
struct PictureHeader {
    const char* type = nullptr;  // SDL_image's name for the decoder, none when not a known picture
    long long width = 0, height = 0;
};

// The cast keeps bytes from 0x80 up positive where char is signed. None of these readers checks
// bounds; the caller must have compared the size first.
unsigned U8(const std::string& b, size_t i) { return static_cast<unsigned char>(b[i]); }
long long Be16(const std::string& b, size_t i) { return (U8(b, i) << 8) | U8(b, i + 1); }
long long Le16(const std::string& b, size_t i) { return U8(b, i) | (U8(b, i + 1) << 8); }
long long Be32(const std::string& b, size_t i) { return (Be16(b, i) << 16) | Be16(b, i + 2); }
// Signed, because a BMP height may be negative: the bytes FE FF FF FF give -2.
long long Le32s(const std::string& b, size_t i) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Le16(b, i) | (Le16(b, i + 2) << 16)));
}

// A JPEG's size is in its first start-of-frame segment, after any number of other segments.
bool JpegSize(const std::string& b, PictureHeader& h) {
    // Starts behind the two-byte start marker, which ReadPictureHeader has already matched.
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (U8(b, i) != 0xFF) return false;
        const unsigned marker = U8(b, i + 1);
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            i += 2;
            continue;
        }
        // The length counts its own two bytes but not the marker, so less than 2 is invalid. A
        // segment at offset 2 with length 16 puts the next marker at 2 + 2 + 16 = 20.
        const size_t length = static_cast<size_t>(Be16(b, i + 2));
        if (length < 2) return false;
        // C0 to CF are start-of-frame markers except C4, C8 and CC, which have other uses and
        // carry no picture size.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and precision take 5 bytes, then height and width take 2 each, so 9
            // bytes must be present.
            if (i + 9 > b.size()) return false;
            h.height = Be16(b, i + 5);
            h.width = Be16(b, i + 7);
            return true;
        }
        i += 2 + length;
    }
    return false;
}

// A GIF's first picture (the one decoded) may be larger than its logical screen.
bool GifSize(const std::string& b, PictureHeader& h) {
    h.width = Le16(b, 6);
    h.height = Le16(b, 8);
    size_t i = 13;
    // The low three bits n stand for 2^(n+1) colours of 3 bytes: n = 7 gives 3 << 8 = 768 bytes to
    // skip.
    if (U8(b, 10) & 0x80) i += 3u << ((U8(b, 10) & 7) + 1);  // the global colour table
    while (i < b.size()) {
        const unsigned block = U8(b, i);
        if (block == 0x2C) {
            if (i + 9 > b.size()) return false;
            // Keeps the larger of screen and picture on each side, so the limits in Decode apply
            // to both.
            h.width = std::max(h.width, Le16(b, i + 5));
            h.height = std::max(h.height, Le16(b, i + 7));
            return true;
        }
        if (block != 0x21 || i + 2 >= b.size()) return false;
        // Skips the introducer and the label. Each sub-block then starts with its own length byte,
        // and the ++i after the loop steps over the closing zero.
        i += 2;  // an extension: its sub-blocks up to an empty one
        while (i < b.size() && U8(b, i) != 0) i += 1 + U8(b, i);
        ++i;
    }
    return false;
}

PictureHeader ReadPictureHeader(const std::string& b) {
    PictureHeader h;
    // Signature (8 bytes) and chunk length (4) come before the name IHDR at 12; width and height
    // follow at 16 and 20.
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 && b.compare(12, 4, "IHDR") == 0) {
        h.width = Be32(b, 16);
        h.height = Be32(b, 20);
        h.type = "PNG";
    } else if (b.size() >= 4 && U8(b, 0) == 0xFF && U8(b, 1) == 0xD8) {
        if (JpegSize(b, h)) h.type = "JPG";
    } else if (b.size() >= 13 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        if (GifSize(b, h)) h.type = "GIF";
    } else if (b.size() >= 26 && b.compare(0, 2, "BM") == 0) {
        h.width = Le32s(b, 18);
        h.height = Le32s(b, 22);
        if (h.height < 0) h.height = -h.height;  // rows from the top
        h.type = "BMP";
    }
    return h;
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Decode(const std::string& bytes, std::string& error) {
    if (bytes.empty()) {
        error = "the answer is empty";
        return nullptr;
    }
    const PictureHeader header = ReadPictureHeader(bytes);
    if (!header.type) {
        error = "not a PNG, JPEG, GIF or BMP picture";
        return nullptr;
    }
    // The sides are tested before the product, which keeps the multiplication small. 8192 x 2048
    // is exactly kMaxPixels and passes; 8192 x 2049 does not.
    if (header.width <= 0 || header.height <= 0 || header.width > kMaxSide || header.height > kMaxSide ||
        header.width * header.height > kMaxPixels) {
        error = "the picture is " + std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels; at most " +
                std::to_string(kMaxPixels) + " pixels and " + std::to_string(kMaxSide) + " a side are shown";
        return nullptr;
    }
    // The stream reads `bytes` in place, without a copy. The 1 in the load call below makes
    // SDL_image close the stream, also when loading fails.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    // The decoder the header named, and no other.
    SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, header.type);
    if (!surface) {
        error = std::string("not an image (") + IMG_GetError() + ")";
        return nullptr;
    }
    // RGBA32 means the byte order R, G, B, A on either endianness, which is the layout `pixels`
    // promises.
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
    // Copied row by row because the surface's pitch may be longer than width * 4, while `pixels`
    // has no padding.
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

// Takes the address by value, since the coroutine still needs it after LoadTexture's caller has
// gone on.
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
            // Decoding is tried only when none of the error signs is set and a positive status has
            // arrived.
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
    // Success, refusal, failure and an empty address all reach this point and end one frame later.
    co_await engine::NextFrame{};
}

}  // namespace VektaFramework
