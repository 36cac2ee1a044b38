/*
 * Sends JSON requests to one chosen server entry and hands the parsed answers back. Both Request
 * forms start a coroutine that picks an entry if none is set, POSTs the body and waits for the
 * exchange. The response form then ends in FinishExchange, which judges "ec" and reports through
 * requestCallback; the callback form leaves "ec" to its caller and reports to the log. The entry,
 * url override and time-out are static and shared by all requests, and an entry stays in use until
 * it is reset or chosen again.
 */
#include "server/GxServerManager.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Application.h"
#include "engine/Coroutine.h"
#include "engine/Digest.h"
#include "engine/Log.h"
#include "framework/util/Debugger.h"
#include "server/GxDataManager.h"
#include "server/GxHttpResponse.h"
#include "server/GxJson.h"

namespace Gxtech {

using json::Json;
using VektaFramework::Debugger;

std::optional<GxServer> GxServerManager::server;
engine::Event<const std::string&> GxServerManager::requestCallback;
long GxServerManager::timeoutMs = GxServerManager::kDefaultTimeoutMs;

namespace {

// Built on first use, so it is ready even during static initialisation. The world reset in
// ServerLayer clears `server` but not this text, so the next choice applies the override again.
std::string& UrlOverride() {
    static std::string url;
    return url;
}

// The request's "action" member as JSON text, for the report lines.
std::string ActionText(const Json& request) {
    const Json* a = json::Member(request, "action");
    return a ? json::Compact(*a) : "null";
}

// The chosen server, choosing it first when needed; nullptr when there is none.
const GxServer* ChosenServer() {
    // The pointer aims into the static optional and is good only until `server` is reset or chosen
    // again. The sequences therefore test it before their wait and do not use it afterwards.
    if (!GxServerManager::server) GxServerManager::ChooseServer();
    return GxServerManager::server ? &*GxServerManager::server : nullptr;
}

std::string BodyOf(const Json& request) {
    // The switch is off here and in the Decrypt calls of both forms, so bodies travel as plain
    // JSON text and the entry's keys play no part.
    auto bytes = GxServerManager::Encrypt(json::Compact(request), false);
    return std::string(bytes.begin(), bytes.end());
}

// The "ec" verdict of an answer object.
enum class Verdict { Success, Failure, NoEnvelope };

// Fills `message` for Failure alone. {"ec":0} is Success, {"ec":7,"status":"-401"} is Failure with
// "-401", {"ec":7} is Failure with "7", and a missing or null "ec" is NoEnvelope.
Verdict ReadEnvelope(const Json& answer, std::string& message) {
    const Json* ec = json::Member(answer, "ec");
    if (!ec || ec->is_null()) return Verdict::NoEnvelope;
    bool isZero = false;
    if (auto v = json::ToInt(*ec)) {
        isZero = *v == 0;
    } else if (ec->is_number()) {
        isZero = false;  // a number outside the integers the client reads: not a success
    } else {
        engine::Log::Warning("game server: the answer's \"ec\" is not a number; the answer is ignored");
        return Verdict::NoEnvelope;
    }
    if (isZero) return Verdict::Success;
    const Json* status = json::Member(answer, "status");
    if (status && !status->is_null()) {
        auto t = json::ToText(*status);
        message = t ? *t : json::Compact(*status);
    } else {
        message = ec->is_string() ? ec->get<std::string>() : json::Compact(*ec);
    }
    return Verdict::Failure;
}

// Request and response are taken by value so that the coroutine frame owns them; a reference could
// dangle once the caller has returned and the exchange is still running.
engine::Co ResponseFormSequence(Json request, std::shared_ptr<GxHttpResponse> response) {
    const GxServer* srv = ChosenServer();
    const std::string body = BodyOf(request);
    Debugger::Log("网络请求:" + json::Compact(json::Redacted(request)));
    const std::string action = ActionText(request);
    if (!srv) {
        GxServerManager::requestCallback("请求失败 action:" + action + " \n errorMsg:" + GxServerManager::kNoServerError);
        if (response) response->OnFailed(GxServerManager::kNoServerError);
        co_return;
    }
    auto ex = engine::Http::Send(GxServerManager::BuildHttpRequest(body));
    co_await engine::WaitForHttp(ex);
    GxServerManager::FinishExchange(request, *ex, response);
}

engine::Co CallbackFormSequence(Json request, std::function<void(const Json&)> responseCallback,
                                std::function<void(const std::string&)> failCallback) {
    const GxServer* srv = ChosenServer();
    const std::string action = ActionText(request);
    if (!srv) {
        Debugger::Log("action:" + action + ", errorMsg:" + GxServerManager::kNoServerError);
        if (failCallback) failCallback(GxServerManager::kNoServerError);
        co_return;
    }
    auto ex = engine::Http::Send(GxServerManager::BuildHttpRequest(BodyOf(request)));
    co_await engine::WaitForHttp(ex);
    if (!ex->ok()) {
        std::string error = ex->ErrorText();
        if (error.empty()) error = "HTTP/1.1 " + std::to_string(ex->response.status);
        Debugger::Log("action:" + action + ", errorMsg:" + error);
        if (failCallback) failCallback(error);
        co_return;
    }
    const std::string text = GxServerManager::Decrypt(ex->response.body, false);
    auto answer = json::Parse(text);
    Debugger::Log("action:" + action + ", data:" + (answer ? json::Compact(json::Redacted(*answer)) : text));
    if (answer && answer->is_object() && responseCallback) responseCallback(*answer);
}

}  // namespace

namespace {
bool& NamedServerOnly() {
    static bool only = false;
    return only;
}
}  // namespace

// Takes effect at the next ChooseServer; an entry already in `server` stays in use.
void GxServerManager::SetNamedServerOnly(bool only) { NamedServerOnly() = only; }

void GxServerManager::ChooseServer() {
    const auto& servers = GxServerSetting::Instance()->servers;
    // Cleared first, so the early return and an empty list leave no entry instead of the previous
    // one.
    server.reset();
    if (NamedServerOnly() && UrlOverride().empty()) {
        engine::Log::Info("game server: none named for this page; none is contacted");
        return;
    }
    for (const auto& s : servers) {
        if (s.package == engine::Application::identifier()) {
            server = s;
            break;
        }
    }
    if (!server && !servers.empty()) server = servers.front();
    const std::string& url = UrlOverride();
    if (!url.empty()) {
        // With an empty list the override makes an entry whose keys are both 0. Otherwise the
        // chosen entry keeps its package and keys, and only its url changes.
        if (!server) server = GxServer{engine::Application::identifier(), url, 0, 0};
        server->url = url;
    }
    if (!server) engine::Log::Warning("game server: GxServerSetting lists no server; requests fail without sending");
}

void GxServerManager::SetServerUrlOverride(std::string url) {
    UrlOverride() = std::move(url);
    // ChosenServer does not choose again while an entry is set, so the new url must be put in
    // here. An empty url leaves the entry alone until the next ChooseServer.
    if (server && !UrlOverride().empty()) server->url = UrlOverride();
}

const std::string& GxServerManager::ServerUrlOverride() { return UrlOverride(); }

bool GxServerManager::ApplyCommandLine(int argc, const char* const* argv) {
    bool good = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i] ? argv[i] : "";
        std::string url;
        if (a == "--server") {
            if (i + 1 >= argc || !argv[i + 1]) {
                engine::Log::Error("--server needs a url");
                good = false;
                continue;
            }
            url = argv[++i];
        } else if (a.rfind("--server=", 0) == 0) {
            // The prefix has 9 characters: "--server=X" leaves "X", and "--server=" leaves an
            // empty text that the check below refuses.
            url = a.substr(9);
        } else {
            continue;
        }
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
            engine::Log::Error("--server: \"" + url + "\" is not an http:// or https:// url; ignored");
            good = false;
            continue;
        }
        SetServerUrlOverride(url);
        engine::Log::Info("game server: " + url);
    }
    return good;
}

void GxServerManager::Request(const Json& requestData, std::shared_ptr<GxHttpResponse> response) {
    if (requestData.is_null()) {
        if (response) response->OnFailed("requestData is null!");
        return;
    }
    StartCoroutine(ResponseFormSequence(requestData, std::move(response)));
}

void GxServerManager::Request(const Json& requestData, std::function<void(const Json&)> responseCallback,
                              std::function<void(const std::string&)> failCallback) {
    StartCoroutine(CallbackFormSequence(requestData, std::move(responseCallback), std::move(failCallback)));
}

void GxServerManager::FinishExchange(const Json& request, const engine::HttpExchange& ex,
                                     const std::shared_ptr<GxHttpResponse>& response) {
    const std::string action = ActionText(request);
    if (!ex.ok()) {
        std::string error = ex.ErrorText();
        if (error.empty()) error = "HTTP/1.1 " + std::to_string(ex.response.status);
        requestCallback("请求失败 action:" + action + " \n errorMsg:" + error);
        if (response) response->OnFailed(error);
        return;
    }
    auto answer = json::Parse(Decrypt(ex.response.body, false));
    if (!answer || !answer->is_object()) {
        engine::Log::Warning("game server: the answer to " + action + " is not a JSON object (" +
                             std::to_string(ex.response.body.size()) + " bytes); ignored");
        return;
    }
    // Success here means that a JSON object arrived. The report goes out before "ec" is judged, so
    // a request the server refused is reported this way too.
    requestCallback("请求成功 action:" + action + " \n " + json::Pretty(json::Redacted(*answer), 1));
    std::string message;
    switch (ReadEnvelope(*answer, message)) {
        case Verdict::Success:
            if (response) response->OnSuccess(*answer);
            break;
        case Verdict::Failure:
            // The server refused the player's token (expired, or none): log in again with it, quietly.
            if (message == kTokenRefused) {
                // Passes on the token this request carried, which may differ from the one held now
                // if a login finished in between. Without a text token it is an empty string.
                const Json* sent = json::Member(request, "token");
                GxDataManager::Instance()->OnTokenRefused(sent && sent->is_string() ? sent->get<std::string>() : std::string());
            }
            if (response) response->OnFailed(message);
            break;
        case Verdict::NoEnvelope: break;
    }
}

engine::HttpRequest GxServerManager::BuildHttpRequest(const std::string& body) {
    // Reads `server` and `timeoutMs` at the call, so later changes do not touch this exchange.
    // Without an entry the url is empty, so both sequences check for one first.
    engine::HttpRequest r;
    r.method = "POST";
    r.url = server ? server->url : std::string();
    r.headers = {{"Content-Type", "application/json;charset=utf-8"}};
    r.body = body;
    r.timeoutMs = timeoutMs;
    return r;
}

std::vector<std::uint8_t> GxServerManager::Encrypt(const std::string& jsonStr, bool isEncrypt) {
    std::vector<std::uint8_t> bytes(jsonStr.begin(), jsonStr.end());
    if (!isEncrypt) return bytes;
    const GxServer* srv = ChosenServer();
    const std::uint32_t key = srv ? static_cast<std::uint32_t>(srv->encryptKey) : 0u;
    const auto n = static_cast<std::uint32_t>(bytes.size());
    // Each byte is XORed with the low 8 bits of length + key + index. For "{}" with key 5 the
    // length is 2, so 0x7B ^ 7 = 0x7C and 0x7D ^ 8 = 0x75. The sums are unsigned and wrap, so a
    // negative key works as well.
    for (std::uint32_t i = 0; i < n; ++i) bytes[i] ^= static_cast<std::uint8_t>((n + key + i) & 0xFFu);
    return bytes;
}

std::string GxServerManager::Decrypt(const std::string& str, bool isDecrypt) {
    if (!isDecrypt) return str;
    auto arr = json::Parse(str);
    if (!arr || !arr->is_array()) {
        engine::Log::Error("game server: an encrypted answer is not a list of numbers");
        return {};
    }
    const GxServer* srv = ChosenServer();
    const std::uint32_t key = srv ? static_cast<std::uint32_t>(srv->decryptKey) : 0u;
    std::string out;
    out.reserve(arr->size());
    std::uint32_t j = 0;
    for (const auto& v : *arr) {
        std::int64_t n = 0;
        if (v.is_number_integer())
            n = v.get<std::int64_t>();
        else if (v.is_number_float() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) < 9e18)
            n = static_cast<std::int64_t>(v.get<double>());
        else {
            engine::Log::Error("game server: an encrypted answer holds something other than numbers");
            return {};
        }
        // Keeps the low 8 bits, so -1 counts as 255; a float has lost its fraction by then. The
        // 9e18 limit above keeps that conversion within 64 bits.
        const auto b = static_cast<std::uint8_t>(static_cast<std::uint64_t>(n) & 0xFFu);
        // The mask starts at the key alone, without the length that Encrypt adds. With key 7 the
        // list [124,117] gives 124 ^ 7 = '{' and 117 ^ 8 = '}'.
        out.push_back(static_cast<char>(b ^ static_cast<std::uint8_t>((key + j) & 0xFFu)));
        ++j;
    }
    return out;
}

std::string GxServerManager::MD5Encrypt(const std::string& strText) { return engine::Digest::Md5Hex(strText); }

std::string GxServerManager::CreateGetData(const std::string& url, const std::vector<std::pair<std::string, std::string>>& form) {
    std::string out = url;
    // "p?a=1" with the pair b, 2 gives "p?a=1&b=2". The pairs go in as given, without
    // percent-encoding, and an empty form still adds the separator.
    out += url.find('?') == std::string::npos ? "?" : "&";
    for (size_t i = 0; i < form.size(); ++i) {
        if (i) out += "&";
        out += form[i].first + "=" + form[i].second;
    }
    return out;
}

}  // namespace Gxtech
