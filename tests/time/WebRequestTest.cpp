#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/Application.h"
#include "engine/Driver.h"
#include "engine/Log.h"
#include "framework/util/WebRequestManager.h"

using VektaFramework::Texture2D;
using VektaFramework::WebRequestManager;
namespace fs = std::filesystem;

namespace {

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

TEST(WebRequestTest, LoadTextureCallsBackOnlyForADownloadedImage) {
    engine::Driver d;
    const std::string png = AnyPng();
    ASSERT_FALSE(png.empty());
    std::string err;
    auto expected = Texture2D::Decode(png, err);
    ASSERT_NE(expected, nullptr) << err;

    httplib::Server server;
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
        std::shared_ptr<Texture2D> got;
        int calls = 0;
        auto* m = WebRequestManager::Instance();
        m->LoadTexture(c.url, [&](std::shared_ptr<Texture2D> tex) {
            ++calls;
            got = std::move(tex);
        });
        ASSERT_TRUE(d.RunUntil(
            [&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return m->RunningCoroutines() == 0;
            },
            5000))
            << c.url;
        EXPECT_EQ(calls, c.called ? 1 : 0) << c.url;
        if (c.called) {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(got->width, expected->width);
            EXPECT_EQ(got->height, expected->height);
            EXPECT_EQ(got->pixels, expected->pixels);
        }
    }
    engine::Log::SetConsole(true);
    server.stop();
    t.join();
}

}  // namespace
