// The browser HTTP backend: emscripten's fetch API (an XMLHttpRequest in the page). The browser
// runs the transfer and calls back between frames; the frame loop sees the exchange finish exactly
// as with the desktop backend. TLS is the browser's: a request's extra certificate or a switched
// off peer check cannot apply here. The browser follows redirects itself (same-origin rules and
// CORS still hold) and reads a whole answer before it is handed over, so the size bounds are
// checked on the finished answer.
#include <emscripten/fetch.h>

#include <chrono>
#include <cstring>
#include <map>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

struct Transfer {
    HttpHandle exchange;
    std::vector<std::string> headerText;  // name, value, name, value... kept alive for the request
    std::vector<const char*> headerPointers;
    std::chrono::steady_clock::time_point started;
};

struct FetchState {
    std::map<emscripten_fetch_t*, Transfer> running;
    long long sent = 0;
    bool resetRegistered = false;
};

FetchState& TheFetchState() {
    static FetchState s;
    return s;
}

// False when the header lines pass their bounds.
bool ReadHeaders(emscripten_fetch_t* f, HttpResponse& r) {
    const size_t n = emscripten_fetch_get_response_headers_length(f);
    if (n == 0) return true;
    if (n > kMaxHeaderBytes) {
        r.headers.clear();
        return false;
    }
    std::string raw(n + 1, '\0');
    emscripten_fetch_get_response_headers(f, raw.data(), raw.size());
    raw.resize(n);
    size_t at = 0;
    while (at < raw.size()) {
        size_t end = raw.find('\n', at);
        if (end == std::string::npos) end = raw.size();
        std::string line = raw.substr(at, end - at);
        at = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = line.substr(colon + 1);
        const auto start = value.find_first_not_of(" \t");
        if (r.headers.size() >= static_cast<size_t>(kMaxHeaderCount)) return false;
        r.headers.emplace_back(line.substr(0, colon), start == std::string::npos ? "" : value.substr(start));
    }
    return true;
}

void Finish(emscripten_fetch_t* f, bool transportOk) {
    auto& s = TheFetchState();
    auto it = s.running.find(f);
    if (it == s.running.end()) return;  // cancelled: the exchange was finished already
    Transfer t = std::move(it->second);
    s.running.erase(it);
    HttpExchange& ex = *t.exchange;
    // The browser reports a transport failure (no connection, refused, blocked, timed out) as
    // status 0; an answer with any HTTP status is an answer.
    if (!transportOk && f->status == 0) {
        ex.networkError = true;
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t.started);
        ex.response.error = ex.request.timeoutMs > 0 && waited.count() >= ex.request.timeoutMs ? "Timeout was reached"
                                                                                               : "Couldn't connect to server";
    } else {
        ex.response.status = f->status;
        if (!ReadHeaders(f, ex.response)) ex.tooLarge = true;
        const size_t bytes = static_cast<size_t>(f->numBytes);
        if (ex.tooLarge || (!ex.request.headersOnly && bytes > ex.request.maxBodyBytes)) {
            ex.networkError = true;
            ex.response.headers.clear();
            ex.response.error = kAnswerTooLargeError;
            Log::Warning("http: the answer of " + ex.request.url + " passed its size bound; refused");
        } else if (!ex.request.headersOnly && f->data && bytes > 0) {
            ex.response.body.assign(f->data, bytes);
        }
    }
    ex.easy = nullptr;
    ex.done = true;
    emscripten_fetch_close(f);
}

void OnSuccess(emscripten_fetch_t* f) { Finish(f, true); }
void OnError(emscripten_fetch_t* f) { Finish(f, false); }

bool IsHttpUrl(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

}  // namespace

HttpHandle Http::Send(HttpRequest request) {
    auto& s = TheFetchState();
    if (!s.resetRegistered) {
        s.resetRegistered = true;
        World::OnReset([] { Http::CancelAll(); });
    }
    auto ex = std::make_shared<HttpExchange>();
    ex->request = std::move(request);
    const HttpRequest& r = ex->request;
    if (!IsHttpUrl(r.url)) {
        ex->done = true;
        ex->networkError = true;
        ex->response.error = "Unsupported protocol";
        return ex;
    }
    if (!r.caFile.empty() || !r.verifyPeer)
        Log::Warning("http: the browser checks certificates itself; the request's certificate settings do not apply");

    Transfer t;
    t.exchange = ex;
    t.started = std::chrono::steady_clock::now();
    for (auto& [k, v] : r.headers) {
        t.headerText.push_back(k);
        t.headerText.push_back(v);
    }
    for (auto& h : t.headerText) t.headerPointers.push_back(h.c_str());
    t.headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, r.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.onsuccess = &OnSuccess;
    attr.onerror = &OnError;
    attr.timeoutMSecs = r.timeoutMs > 0 ? static_cast<unsigned long>(r.timeoutMs) : 0;
    attr.requestHeaders = t.headerPointers.data();
    if (!r.body.empty() || r.method == "POST" || r.method == "PUT" || r.method == "PATCH") {
        attr.requestData = r.body.data();
        attr.requestDataSize = r.body.size();
    }
    s.sent++;
    // The callbacks only ever run between frames, after this function has returned, so the
    // transfer is in the table before any of them can look for it.
    emscripten_fetch_t* f = emscripten_fetch(&attr, r.url.c_str());
    if (!f) {
        ex->done = true;
        ex->networkError = true;
        ex->response.error = "could not create a transfer";
        return ex;
    }
    ex->easy = f;
    s.running.emplace(f, std::move(t));
    return ex;
}

void Http::Poll() {}  // the browser delivers the results itself

void Http::CancelAll() {
    const auto running = TheFetchState().running;
    for (const auto& [f, t] : running) Cancel(t.exchange);
}

void Http::Cancel(const HttpHandle& h) {
    if (!h || h->done || !h->easy) return;
    auto* f = static_cast<emscripten_fetch_t*>(h->easy);
    TheFetchState().running.erase(f);
    h->easy = nullptr;
    h->done = true;
    h->networkError = true;
    h->response.error = "cancelled";
    emscripten_fetch_close(f);  // reports to OnError, which no longer finds the transfer
}

int Http::InFlight() { return static_cast<int>(TheFetchState().running.size()); }
long long Http::SentCount() { return TheFetchState().sent; }

void Http::WaitAll(long) {
    // A page cannot block while the browser works: callers poll the exchanges frame by frame.
}

}  // namespace engine
