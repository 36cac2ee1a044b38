// Hostile answers over real HTTP on 127.0.0.1: oversized bodies and headers, redirects to other
// hosts, a page behind a headers-only request.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/Driver.h"
#include "engine/Http.h"
#include "engine/World.h"

using namespace engine;

namespace {

// A loopback server running on its own thread for the life of the object.
struct HostilePeer {
    // The server is declared ahead of the thread that runs it, and the destructor ends that thread
    // before either member goes away.
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string base;

    // Register the handlers before this call, because serving begins here. The base address is
    // empty until it returns.
    void Start() {
        server.set_keep_alive_max_count(1);  // a stop does not wait for idle connections
        // Binding on the calling thread makes the port known before the accept loop starts, and
        // any free port will do.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // A stop ahead of the accept loop would be lost and the join would hang.
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        base = "http://127.0.0.1:" + std::to_string(port);
    }
    // The stop makes the listen call return, so the join can finish. A peer that was never started
    // has no thread to join.
    ~HostilePeer() {
        server.stop();
        if (thread.joinable()) thread.join();
    }
};

// Runs frames (with a short real pause each) until the exchange ends, within a generous bound.
HttpHandle RunToEnd(Driver& d, HttpRequest r) {
    auto h = Http::Send(std::move(r));
    // These 60 seconds outlast the 20 second time-out set by Req, so a stalled transfer has time
    // to fail by itself first.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!h->done && std::chrono::steady_clock::now() < end) {
        d.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // This check does not abort the test, so the handle still reaches the caller's own checks
    // after a missed deadline.
    EXPECT_TRUE(h->done);
    return h;
}

// The tweak runs after the defaults are set, so it can override any of them. An empty one is
// skipped.
HttpRequest Req(const std::string& url, const std::function<void(HttpRequest&)>& tweak = {}) {
    HttpRequest r;
    r.url = url;
    r.timeoutMs = 20000;
    if (tweak) tweak(r);
    return r;
}

TEST(HttpBoundsTest, AnswersPastTheirBoundFailWithoutKeepingTheBody) {
    HostilePeer peer;
    // One byte over the bound is the smallest body that must fail. The /exact answer below shows
    // that the bound itself still passes.
    const std::string big(kMaxAnswerBytes + 1, 'x');
    peer.server.Get("/sized", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "text/plain"); });
    // No length announced: the bound must hold while the bytes arrive.
    peer.server.Get("/stream", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/json", [&](size_t offset, httplib::DataSink& sink) {
            // The offset counts the bytes already sent. Ending at four times the bound lets the
            // answer finish even for a client that reads on.
            if (offset >= 4 * kMaxAnswerBytes) {
                sink.done();
                return true;
            }
            const std::string chunk(64 * 1024, '[');
            return sink.write(chunk.data(), chunk.size());
        });
    });
    peer.server.Get("/exact", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(kMaxAnswerBytes, 'y'), "text/plain");
    });
    peer.server.Get("/headers", [&](const httplib::Request&, httplib::Response& res) {
        // The body is only two bytes, so a failure of this answer can come only from its headers:
        // twice the allowed count, each with its own name.
        for (int i = 0; i < 2 * kMaxHeaderCount; ++i) res.set_header("X-H" + std::to_string(i), std::string(100, 'h'));
        res.set_content("{}", "application/json");
    });
    // Twice the usual bound, yet expected to pass: its case raises maxBodyBytes to kMaxImageBytes,
    // which shows that the bound belongs to the request.
    peer.server.Get("/image", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(kMaxAnswerBytes * 2, 'p'), "image/png");
    });
    peer.Start();

    struct Case {
        const char* path;
        size_t maxBody;
        bool wantOk;
        size_t wantBody;
    };
    // Failing cases expect a body size of 0, so a partly received answer must be dropped and not
    // handed over cut short.
    const Case cases[] = {
        {"/sized", kMaxAnswerBytes, false, 0},
        {"/stream", kMaxAnswerBytes, false, 0},
        {"/headers", kMaxAnswerBytes, false, 0},
        {"/exact", kMaxAnswerBytes, true, kMaxAnswerBytes},
        {"/image", kMaxImageBytes, true, kMaxAnswerBytes * 2},
    };
    Driver d;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto h = RunToEnd(d, Req(peer.base + c.path, [&](HttpRequest& r) { r.maxBodyBytes = c.maxBody; }));
        EXPECT_EQ(h->ok(), c.wantOk);
        EXPECT_EQ(h->response.body.size(), c.wantBody);
        if (!c.wantOk) {
            // An oversized answer counts as a network error although the server did reply.
            EXPECT_TRUE(h->networkError);
            EXPECT_EQ(h->ErrorText(), kAnswerTooLargeError);
        }
    }
}

TEST(HttpBoundsTest, RedirectsAreNotFollowedUnlessAskedAndThenOnlyAFew) {
    HostilePeer elsewhere;
    // Counts the requests that reach the second server, which shows whether a redirect was really
    // followed, whatever the handle reports.
    int elsewhereHits = 0;
    elsewhere.server.Post("/steal", [&](const httplib::Request&, httplib::Response& res) {
        ++elsewhereHits;
        res.set_content(R"({"ec":0})", "application/json");
    });
    elsewhere.server.Get("/pic", [&](const httplib::Request&, httplib::Response& res) {
        ++elsewhereHits;
        res.set_content("picture", "image/png");
    });
    elsewhere.Start();
    HostilePeer peer;
    peer.server.Post("/login", [&](const httplib::Request&, httplib::Response& res) {
        // Status 307 keeps the method and body, so following it would repeat the login POST at the
        // other server. That is why the target has a POST handler.
        res.status = 307;
        res.set_header("Location", elsewhere.base + "/steal");
    });
    peer.server.Get("/pic",
                    [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere.base + "/pic", 302); });
    // The redirect leads back to itself, so only the limit on redirects can end the exchange.
    peer.server.Get("/loop", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
    // This target leaves HTTP for a local file, which must fail even when redirects are allowed.
    peer.server.Get("/file",
                    [&](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd", 302); });
    peer.Start();

    Driver d;
    auto login = RunToEnd(d, Req(peer.base + "/login", [](HttpRequest& r) {
                              r.method = "POST";
                              r.body = R"({"action":"login"})";
                          }));
    // With maxRedirects left at its default, the 307 itself is the final answer: not ok, but with
    // its status readable.
    EXPECT_FALSE(login->ok());
    EXPECT_EQ(login->response.status, 307);
    EXPECT_EQ(elsewhereHits, 0);

    const auto image = [](HttpRequest& r) { r.maxRedirects = 3; };
    auto pic = RunToEnd(d, Req(peer.base + "/pic", image));
    EXPECT_TRUE(pic->ok());
    EXPECT_EQ(pic->response.body, "picture");
    // The count goes from 0 to 1: one hop, well within the three allowed.
    EXPECT_EQ(elsewhereHits, 1);
    auto loop = RunToEnd(d, Req(peer.base + "/loop", image));
    EXPECT_FALSE(loop->ok());
    EXPECT_TRUE(loop->networkError);
    auto file = RunToEnd(d, Req(peer.base + "/file", image));
    EXPECT_FALSE(file->ok());
    EXPECT_TRUE(file->networkError);
    EXPECT_TRUE(file->response.body.empty());
}

// One page has an endless body and the other has none, so success must depend on the headers
// alone.
TEST(HttpBoundsTest, HeadersOnlyRequestStopsAtTheBodyAndSucceeds) {
    HostilePeer peer;
    peer.server.Get("/page", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Date", "Sun, 06 Nov 1994 08:49:37 GMT");
        res.set_chunked_content_provider("text/html", [](size_t, httplib::DataSink& sink) {
            const std::string chunk(64 * 1024, 'z');
            return sink.write(chunk.data(), chunk.size());  // never ends
        });
    });
    peer.server.Get("/empty", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Date", "Mon, 07 Nov 1994 08:49:37 GMT");
    });
    peer.Start();
    Driver d;
    for (const char* path : {"/page", "/empty"}) {
        SCOPED_TRACE(path);
        auto h = RunToEnd(d, Req(peer.base + path, [](HttpRequest& r) { r.headersOnly = true; }));
        EXPECT_TRUE(h->ok()) << h->ErrorText();
        EXPECT_FALSE(h->response.Header("Date").empty());
        EXPECT_TRUE(h->response.body.empty());
    }
}

TEST(HttpBoundsTest, CancelAllEndsEveryPendingExchange) {
    HostilePeer peer;
    peer.server.Get("/hang", [](const httplib::Request&, httplib::Response& res) {
        // The delay keeps the answers from arriving in the single frame that runs before the
        // cancel.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("late", "text/plain");
    });
    peer.Start();
    Driver d;
    std::vector<HttpHandle> handles;
    for (int i = 0; i < 3; ++i) handles.push_back(Http::Get(peer.base + "/hang"));
    d.Frame();
    Http::CancelAll();
    // No frame runs between the cancel and these checks, so CancelAll must finish the handles
    // before it returns.
    EXPECT_EQ(Http::InFlight(), 0);
    for (auto& h : handles) {
        EXPECT_TRUE(h->done);
        EXPECT_EQ(h->ErrorText(), "cancelled");
    }
}

}  // namespace
