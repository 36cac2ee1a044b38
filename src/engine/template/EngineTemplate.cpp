// The engine's part of a new platform (TS_PLATFORM, cmake/Platforms.cmake): copy this folder to
// engine/<platform>/ and write each function for the platform. As it stands it is a platform
// with no network and no fonts of its own, which runs (headless) and draws no text.
#include <charconv>
#include <string>

#include "engine/Http.h"
#include "engine/NumberText.h"
#include "engine/ui/FontFiles.h"

namespace engine {

// ---- HTTP (engine/Http.h) ----
// Owed: requests that run in the background, never blocking a frame; each exchange ends with
// `done` set, its answer, or `networkError` and an error text; the bounds of the request
// (maxBodyBytes, headers, redirects, time-out) kept; Poll is called once per frame; Cancel ends an
// exchange as a network error; WaitAll blocks (tools and tests only). The desktop: libcurl's multi
// interface (desktop/HttpCurl.cpp); a page: the browser's fetch (web/HttpFetch.cpp).

HttpHandle Http::Send(HttpRequest request) {
    auto ex = std::make_shared<HttpExchange>();
    ex->request = std::move(request);
    ex->done = true;
    ex->networkError = true;
    ex->response.error = "this platform has no network";
    return ex;
}
void Http::Poll() {}
void Http::Cancel(const HttpHandle&) {}
void Http::CancelAll() {}
int Http::InFlight() { return 0; }
long long Http::SentCount() { return 0; }
void Http::WaitAll(long) {}

// ---- Fonts (engine/ui/FontFiles.h) ----
// Owed: the font file for Latin and for Chinese texts. Assets that carry fonts/latin.ttf and
// fonts/cjk.ttf come first (PackagedFont); then the platform's own (fontconfig on the desktop,
// the page's preloaded /fonts).

FontSource FindFont(bool cjk) { return PackagedFont(cjk); }

// ---- Numbers as text (engine/NumberText.h) ----
// Owed: the shortest text that reads back as the same value, in the "C" form whatever the
// locale, and a strict reader. std::to_chars and std::from_chars do both where the platform's
// C++ library has them for floating point (the desktop); a page's library lacks them.

std::string ShortestText(double value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}
std::string ShortestText(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}
bool ParseNumber(std::string_view text, double& out) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return false;
    out = v;
    return true;
}

}  // namespace engine
