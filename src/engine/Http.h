#pragma once
// HTTP(S) client on libcurl's multi interface. Requests run in the background and are polled once
// per frame; nothing ever blocks a frame. A timed sequence waits for an exchange with
//     auto ex = Http::Send(request);
//     co_await WaitForHttp(ex);
//     if (ex->ok()) ... ex->response.body ...
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Coroutine.h"

namespace engine {

// Bounds of an answer. Our server's answers and the identity service's are a few KB, images a
// few MB; an answer past its bound fails as a whole ("answer too large"), so a hostile or broken
// peer can neither hold a frame nor fill the memory.
// 128 KiB, the default for every request: twenty times our largest answer (a rank list of 50
// players is 6 KB), and a hostile answer of that size still costs the frame only a few ms
// (bench_server_answer).
constexpr size_t kMaxAnswerBytes = 128u << 10;
constexpr size_t kMaxImageBytes = 16u << 20;   // 16 MiB: downloaded pictures
constexpr size_t kMaxHeaderBytes = 64u << 10;  // all header lines of one answer together
constexpr int kMaxHeaderCount = 200;
constexpr const char* kAnswerTooLargeError = "answer too large";

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    long timeoutMs = 0;  // 0: no time-out
    std::string caFile;  // extra trusted certificate (tests with a self-signed server)
    bool verifyPeer = true;
    // Largest body accepted; a longer answer ends the exchange as a network error.
    size_t maxBodyBytes = kMaxAnswerBytes;
    // Redirects followed (http and https only); 0: none, a 3xx answer is the answer.
    long maxRedirects = 0;
    // Only the status and the headers are wanted: the transfer ends when the body begins.
    bool headersOnly = false;
};

struct HttpResponse {
    long status = 0;  // HTTP status, 0 when no answer arrived
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // in arrival order
    std::string error;                                         // transport error text; empty on success
    int curlCode = 0;
    // Value of the first header named `name` (case-insensitive); empty when missing.
    std::string Header(const std::string& name) const;
    bool HasHeader(const std::string& name) const;
};

class HttpExchange {
public:
    HttpRequest request;
    HttpResponse response;
    bool done = false;
    bool networkError = false;  // no connection, time-out, TLS failure...
    // Finished with a 2xx status and no transport error.
    bool ok() const { return done && !networkError && response.status >= 200 && response.status < 300; }
    bool httpError() const { return done && !networkError && response.status >= 400; }
    // The error text of a failed exchange ("HTTP/1.1 404" for error statuses), else empty.
    std::string ErrorText() const;

    // Engine use: the transfer while it runs.
    void* easy = nullptr;
    void* headerList = nullptr;
    size_t headerBytes = 0;
    bool tooLarge = false;     // the answer passed one of its bounds
    bool headersDone = false;  // headersOnly: the body began, the transfer was stopped
};
using HttpHandle = std::shared_ptr<HttpExchange>;

class Http {
public:
    static HttpHandle Send(HttpRequest request);
    static HttpHandle Get(const std::string& url);
    static HttpHandle Post(const std::string& url, std::string body, std::string contentType);
    // Runs the transfers; the frame loop calls it once per frame.
    static void Poll();
    static void Cancel(const HttpHandle& h);
    // Cancels every running transfer at once (quitting; a name lookup still running is left to
    // finish on its own thread).
    static void CancelAll();
    static int InFlight();
    // Number of requests started since the process began (tests check that nothing was sent).
    static long long SentCount();
    // Blocks until all transfers finished or `timeoutMs` passed (tools and tests only).
    static void WaitAll(long timeoutMs);
};

// Waits until the exchange has finished.
struct WaitForHttp : WaitBase {
    explicit WaitForHttp(HttpHandle h) : handle(std::move(h)) {}
    HttpHandle handle;
    void await_suspend(Co::Handle h) const;
};

}  // namespace engine
