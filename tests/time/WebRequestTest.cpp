/*
 * Checks how pictures get from bytes to a Texture2D, first by decoding strings in memory and then
 * by downloading through WebRequestManager. The decode test saves one tiny picture in several
 * formats and overwrites the size fields in copies, so a header can claim a huge size while the
 * data stays small. The download test serves a real PNG from a loopback server and compares the
 * delivered texture with a direct decode of the same bytes. Downloads progress only while the
 * Driver runs frames, so each request is followed by a wait.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "framework/util/WebRequestManager.h"

using VektaFramework::Texture2D;
using VektaFramework::WebRequestManager;
namespace fs = std::filesystem;

namespace {

// Returns the first PNG the directory walk meets. That order is unspecified, so callers can't
// count on a certain size. With no PNG in the folder the result is empty, which the caller has to
// check.
std::string AnyPng() {
    for (auto& e : fs::recursive_directory_iterator(fs::path(engine::Application::assetPath()) / "art"))
        if (e.path().extension() == ".png") {
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            return ss.str();
        }
    return {};
}

// A 3 x 2 picture saved by SDL in one of its formats.
std::string Saved(const char* type) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 90, 255));
    // Process id and type in the name keep parallel runs and the different formats apart.
    const fs::path path = fs::temp_directory_path() / ("ts_picture_" + std::to_string(::getpid()) + "." + type);
    const std::string t = type;
    if (t == "png") IMG_SavePNG(s, path.c_str());
    if (t == "jpg") IMG_SaveJPG(s, path.c_str(), 90);
    if (t == "bmp") SDL_SaveBMP(s, path.c_str());
    SDL_FreeSurface(s);
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    fs::remove(path);
    return ss.str();
}

// The picture is taken by value, so the original stays intact for the next row. at() throws on an
// offset beyond the end instead of writing there.
std::string Patched(std::string b, size_t at, std::initializer_list<unsigned> bytes) {
    for (unsigned v : bytes) b.at(at++) = static_cast<char>(v);
    return b;
}

// Where a JPEG's first start-of-frame segment holds its height and width.
size_t JpegFrameAt(const std::string& b) {
    // Starts after the two-byte start marker. After FF C0 come two length bytes and one precision
    // byte, so the height begins five bytes after FF, followed by the width. Only baseline frames
    // match.
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (static_cast<unsigned char>(b[i]) == 0xFF && static_cast<unsigned char>(b[i + 1]) == 0xC0) return i + 5;
    return std::string::npos;
}

// A downloaded picture is decoded only when its header claims a sane size: a few hundred bytes
// must not make the decoder allocate gigabytes. (Under AddressSanitizer a decoded giant aborts.)
TEST(WebRequestTest, DecodeReadsTheHeaderFirstAndRefusesGiantOrUnknownPictures) {
    const std::string png = Saved("png"), jpg = Saved("jpg"), bmp = Saved("bmp");
    // The patches below reach byte 23 in the PNG and byte 25 in the BMP, so both files must be
    // longer than that.
    ASSERT_GT(png.size(), 24u);
    ASSERT_GT(bmp.size(), 26u);
    const size_t sof = JpegFrameAt(jpg);
    ASSERT_NE(sof, std::string::npos);
    // The smallest GIF: 1 x 1, a two-colour table, one image.
    const std::string gif("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;", 35);
    // PNG, JPEG and BMP differ in byte order. In the PNG, 00 00 EA 60 reads big-endian as 60000;
    // in the BMP, A0 86 01 00 reads little-endian as 100000. The BMP height is signed, and the
    // magnitude of -2147483648 doesn't fit in 32 signed bits. The GIF patch changes the size of
    // the image block at byte 24 and leaves the screen size at 1 x 1, so checking the screen size
    // alone would miss it.
    struct Case {
        const char* what;
        std::string bytes;
        int width, height;  // 0: refused
        const char* error;  // part of the error when refused
    } cases[] = {
        {"png", png, 3, 2, ""},
        {"jpeg", jpg, 3, 2, ""},
        {"bmp", bmp, 3, 2, ""},
        {"gif", gif, 1, 1, ""},
        {"png claiming 60000 x 60000", Patched(png, 16, {0, 0, 0xEA, 0x60, 0, 0, 0xEA, 0x60}), 0, 0, "60000 x 60000"},
        {"png claiming 0 wide", Patched(png, 16, {0, 0, 0, 0}), 0, 0, "0 x 2"},
        {"jpeg claiming 65535 x 65535", Patched(jpg, sof, {0xFF, 0xFF, 0xFF, 0xFF}), 0, 0, "65535 x 65535"},
        {"gif whose image is 65535 x 65535", Patched(gif, 24, {0xFF, 0xFF, 0xFF, 0xFF}), 0, 0, "65535 x 65535"},
        {"bmp claiming 100000 wide", Patched(bmp, 18, {0xA0, 0x86, 0x01, 0}), 0, 0, "100000 x 2"},
        {"bmp claiming -2147483648 high", Patched(bmp, 22, {0, 0, 0, 0x80}), 0, 0, "x 2147483648"},
        {"text", "hello, not a picture", 0, 0, "not a PNG, JPEG, GIF or BMP picture"},
        {"png cut inside its header", png.substr(0, 20), 0, 0, "not a PNG"},
        {"jpeg with no frame", jpg.substr(0, 4), 0, 0, "not a PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        auto t = Texture2D::Decode(c.bytes, err);
        // A width of zero marks a row that must be refused.
        if (c.width) {
            ASSERT_NE(t, nullptr) << err;
            EXPECT_EQ(t->width, c.width);
            EXPECT_EQ(t->height, c.height);
            // Four bytes a pixel, so the 3 x 2 pictures hold 24 bytes.
            EXPECT_EQ(t->pixels.size(), static_cast<size_t>(c.width * c.height * 4));
        } else {
            EXPECT_EQ(t, nullptr);
            EXPECT_NE(err.find(c.error), std::string::npos) << err;
        }
    }
}

TEST(WebRequestTest, LoadTextureCallsBackOnlyForADownloadedImage) {
    engine::Driver d;
    const std::string png = AnyPng();
    ASSERT_FALSE(png.empty());
    std::string err;
    auto expected = Texture2D::Decode(png, err);
    ASSERT_NE(expected, nullptr) << err;

    httplib::Server server;
    // The handler keeps a reference to png, which therefore has to live until the server has
    // stopped.
    server.Get("/avatar.png", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    server.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
    server.Get("/gone.png", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.set_keep_alive_max_count(1);  // one request per connection: stopping never waits
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread t([&] { server.listen_after_bind(); });
    // Ready before the test can stop it: a stop ahead of the accept loop would be lost.
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    struct Case {
        std::string url;
        bool called;
    } cases[] = {
        {base + "/avatar.png", true},  {base + "/gone.png", false}, {base + "/text", false}, {"", false},
        {"file:///etc/passwd", false},
    };
    engine::Log::SetConsole(false);
    for (const auto& c : cases) {
        // The callback writes to these two by reference, so the request must be over before the
        // row ends; the wait below sees to that.
        std::shared_ptr<Texture2D> got;
        int calls = 0;
        auto* m = WebRequestManager::Instance();
        m->LoadTexture(c.url, [&](std::shared_ptr<Texture2D> tex) {
            ++calls;
            got = std::move(tex);
        });
        // Waits for the coroutines to end and not for the callback, because a failed download
        // never calls back.
        ASSERT_TRUE(d.RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return m->RunningCoroutines() == 0;
            },
            5000))
            << c.url;
        // Exactly one call on success; a second one would fail here as well.
        EXPECT_EQ(calls, c.called ? 1 : 0) << c.url;
        if (c.called) {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->width, expected->width);
            EXPECT_EQ(got->height, expected->height);
            EXPECT_EQ(got->pixels, expected->pixels);
        }
    }
    engine::Log::SetConsole(true);
    // Stopping ends the accept loop, which lets the thread return and the join finish.
    server.stop();
    t.join();
}

}  // namespace
