// The desktop HTTP backend: libcurl's multi interface, polled once per frame.
#include "engine/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <thread>

#include "engine/Log.h"
#include "engine/World.h"

namespace engine {
namespace {

// Runs each request as a libcurl easy handle on one shared multi handle, and bytes move only while
// Poll runs. Send fills in the handle and enters it in `running`, Poll drives the transfers and
// passes each ended one to Finish, and Cancel does the same teardown early. The callbacks hold a
// raw pointer to the exchange, so the reference in `running` must last as long as the easy handle
// can still call them.
struct HttpState {
    CURLM* multi = nullptr;
    std::map<CURL*, HttpHandle> running;
    int hook = 0;
    long long sent = 0;
};

HttpState& TheHttpState() {
    static HttpState s;
    return s;
}

// Returning less than the bytes handed over makes libcurl stop the transfer.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
    auto* ex = static_cast<HttpExchange*>(user);
    const size_t len = size * n;
    // The first body bytes prove that the headers are complete. Returning 0 ends the transfer with
    // CURLE_WRITE_ERROR, which Finish turns back into success because headersDone is set.
    if (ex->request.headersOnly) {
        ex->headersDone = true;
        return 0;
    }
    // Compares with the room left instead of adding sizes, and the min keeps the unsigned
    // subtraction from wrapping. With a bound of 100 and 90 bytes held, a piece of 10 fits and one
    // of 11 is refused.
    if (len > ex->request.maxBodyBytes - std::min(ex->request.maxBodyBytes, ex->response.body.size())) {
        ex->tooLarge = true;
        return 0;
    }
    ex->response.body.append(data, len);
    return len;
}

size_t OnHeader(char* data, size_t size, size_t n, void* user) {
    auto* ex = static_cast<HttpExchange*>(user);
    ex->headerBytes += size * n;
    if (ex->headerBytes > kMaxHeaderBytes || ex->response.headers.size() >= static_cast<size_t>(kMaxHeaderCount)) {
        ex->tooLarge = true;
        return 0;
    }
    std::string line(data, size * n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        ex->response.headers.clear();  // a new response (after a redirect or 100 Continue)
        // The byte bound applies to each response by itself, so the count restarts with this
        // status line.
        ex->headerBytes = size * n;
        return size * n;
    }
    auto colon = line.find(':');
    // The blank line that ends the headers has no colon and is passed over.
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        // Strips leading blanks only: "X:  1" gives "1", and a value of nothing but blanks becomes
        // empty.
        auto start = value.find_first_not_of(" \t");
        value = start == std::string::npos ? "" : value.substr(start);
        ex->response.headers.emplace_back(std::move(name), std::move(value));
    }
    return size * n;
}

void EnsureMulti() {
    auto& s = TheHttpState();
    if (s.multi) return;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    s.multi = curl_multi_init();
}

void EnsureHook() {
    auto& s = TheHttpState();
    if (s.hook) return;
    s.hook = World::AddHook(FramePhase::BeginFrame, [] { Http::Poll(); });
    // The static's initializer runs once per process, so later calls that add the frame hook again
    // do not register a second reset callback.
    static const bool resetRegistered = [] {
        World::OnReset([] {
            // Transfers of a reset world are dropped; the hook is re-added on the next request.
            Http::CancelAll();
            TheHttpState().hook = 0;
        });
        return true;
    }();
    (void)resetRegistered;
}

void Finish(CURL* easy, CURLcode code) {
    auto& s = TheHttpState();
    auto it = s.running.find(easy);
    if (it == s.running.end()) return;
    // This copy keeps the exchange alive once its table entry is erased.
    HttpHandle ex = it->second;
    s.running.erase(it);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    ex->response.status = status;
    // Stored before the adjustment below, so a headers-only request that was stopped on purpose
    // still shows the write error here.
    ex->response.curlCode = static_cast<int>(code);
    if (ex->headersDone && code == CURLE_WRITE_ERROR) code = CURLE_OK;  // stopped on purpose
    // Tested before the general failure case, because a refusal by OnBody or OnHeader also arrives
    // as a plain write error.
    if (ex->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        ex->networkError = true;
        ex->response.body.clear();
        ex->response.body.shrink_to_fit();
        ex->response.error = kAnswerTooLargeError;
        Log::Warning("http: the answer of " + ex->request.url + " passed its size bound; refused");
    } else if (code != CURLE_OK) {
        ex->networkError = true;
        ex->response.error = curl_easy_strerror(code);
    }
    // The handle leaves the multi before it is cleaned up, and the header list is freed last
    // because libcurl uses it without copying it.
    curl_multi_remove_handle(s.multi, easy);
    curl_easy_cleanup(easy);
    if (ex->headerList) curl_slist_free_all(static_cast<curl_slist*>(ex->headerList));
    ex->easy = nullptr;
    ex->headerList = nullptr;
    ex->done = true;
}

}  // namespace

HttpHandle Http::Send(HttpRequest request) {
    EnsureMulti();
    EnsureHook();
    auto ex = std::make_shared<HttpExchange>();
    ex->request = std::move(request);
    CURL* easy = curl_easy_init();
    // The caller gets an exchange that is already done and failed; it never enters `running` and
    // is not counted as sent.
    if (!easy) {
        ex->done = true;
        ex->networkError = true;
        ex->response.error = "could not create a transfer";
        return ex;
    }
    const HttpRequest& r = ex->request;
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, ex.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, ex.get());
    // A redirect would re-send the request (and its body) to whatever host the answer names:
    // only requests that ask for it follow any, a bounded number, over http(s) only.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, r.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, std::max(0L, r.maxRedirects));
    // Refuses an answer whose announced length is over the bound before its body is read; OnBody
    // catches those that announce none. Headers-only requests skip it, since a large file is no
    // error for them.
    if (!r.headersOnly) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
    // Removing a transfer whose name lookup is still running does not wait for the lookup.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (r.timeoutMs > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, r.timeoutMs);
    if (!r.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, r.caFile.c_str());
    if (!r.verifyPeer) {
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 0L);
    }
    if (r.method == "POST" || r.method == "PUT" || r.method == "PATCH") {
        // PUT and PATCH go out as a POST with only the method word replaced.
        if (r.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // The size must be set before COPYPOSTFIELDS, which otherwise measures the body up to its
        // first zero byte.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
    } else if (r.method != "GET") {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    curl_slist* list = nullptr;
    std::string line;
    for (auto& [k, v] : r.headers) {
        line.assign(k).append(": ").append(v);
        list = curl_slist_append(list, line.c_str());
    }
    // libcurl adds "Expect: 100-continue" for large bodies; our peers do not need it.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
    ex->headerList = list;
    ex->easy = easy;
    TheHttpState().running[easy] = ex;
    TheHttpState().sent++;
    curl_multi_add_handle(TheHttpState().multi, easy);
    return ex;
}

void Http::Poll() {
    auto& s = TheHttpState();
    if (!s.multi || s.running.empty()) return;
    int still = 0;
    curl_multi_perform(s.multi, &still);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
        // Both arguments are read before Finish removes the handle, which invalidates `msg`.
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
    }
}

// Does nothing for a null or finished handle. `h` must not refer to the entry inside `running`,
// because the erase would destroy it while it is still in use here.
void Http::Cancel(const HttpHandle& h) {
    if (!h || h->done || !h->easy) return;
    auto* easy = static_cast<CURL*>(h->easy);
    TheHttpState().running.erase(easy);
    curl_multi_remove_handle(TheHttpState().multi, easy);
    curl_easy_cleanup(easy);
    if (h->headerList) curl_slist_free_all(static_cast<curl_slist*>(h->headerList));
    h->easy = nullptr;
    h->headerList = nullptr;
    h->done = true;
    h->networkError = true;
    h->response.error = "cancelled";
}

void Http::CancelAll() {
    // Cancel erases from the running table, so walk a copy of it.
    const auto running = TheHttpState().running;
    for (const auto& [easy, ex] : running) Cancel(ex);
}

int Http::InFlight() { return static_cast<int>(TheHttpState().running.size()); }
long long Http::SentCount() { return TheHttpState().sent; }

// Blocks until no transfer is left or the time is up; those still running then stay in flight.
// Each wait lasts at most 10 ms, so the deadline is checked often even when no data arrives.
void Http::WaitAll(long timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!TheHttpState().running.empty() && std::chrono::steady_clock::now() < end) {
        int n = 0;
        curl_multi_poll(TheHttpState().multi, nullptr, 0, 10, &n);
        Poll();
    }
}

}  // namespace engine
