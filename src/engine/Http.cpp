/*
 * Builds GET and POST requests for Send, looks up response headers without regard to case, words
 * the error of a finished exchange, and suspends a coroutine until an exchange is done.
 */
#include "engine/Http.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace engine {
namespace {

bool IEquals(const std::string& a, const std::string& b) {
    // The sizes are compared first because this form of std::equal would read past the end of a
    // shorter `b`.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string HttpResponse::Header(const std::string& name) const {
    for (auto& [k, v] : headers)
        if (IEquals(k, name)) return v;
    return {};
}

bool HttpResponse::HasHeader(const std::string& name) const {
    for (auto& [k, v] : headers)
        if (IEquals(k, name)) return true;
    return false;
}

std::string HttpExchange::ErrorText() const {
    if (!done) return {};
    // A transport error wins over any status already received. A finished 302 gives an empty text
    // although ok() is false.
    if (networkError) return response.error.empty() ? "network error" : response.error;
    if (response.status >= 400) return "HTTP/1.1 " + std::to_string(response.status);
    return {};
}

HttpHandle Http::Get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    return Send(std::move(r));
}

HttpHandle Http::Post(const std::string& url, std::string body, std::string contentType) {
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    r.headers.emplace_back("Content-Type", std::move(contentType));
    return Send(std::move(r));
}

void WaitForHttp::await_suspend(Co::Handle h) const {
    // The predicate holds its own shared reference to the exchange; a null handle counts as
    // finished.
    auto waited = handle;
    const std::function<bool()> done = [waited] { return !waited || waited->done; };
    WaitUntil(done).await_suspend(h);
}

}  // namespace engine
