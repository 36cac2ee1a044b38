/*
 * Talks to the identity service in three coroutines: a check of a player's details, a query for an
 * account and a behaviour report. Each one takes a time stamp, signs the request with the secret
 * key, sends it and waits for the exchange; the two POST requests encrypt their body first, and
 * the signature is made over that encrypted body. Only the check interprets its answer, through
 * HandleCheckAnswer, which ends in a tip, the success callback or a logged error. The other two
 * only log what came back.
 */
#include "identity/IdentityHelper.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "engine/Digest.h"
#include "engine/Http.h"
#include "engine/JsonReader.h"
#include "engine/Log.h"
#include "framework/util/Debugger.h"
#include "identity/AesGcm.h"
#include "identity/IdentityErrorCode.h"
#include "identity/IdentitySetting.h"
#include "services/time/TimeManager.h"
#include "services/ui/GameTips.h"

namespace VektaFramework {
namespace {

using ordered_json = nlohmann::ordered_json;

constexpr std::string_view kInProgressTip = "实名认证中";
constexpr std::string_view kFailedTip = "实名认证失败";

// The two fixed ids of the behaviour report must keep these lengths; a constant of another length
// stops the build.
static_assert(std::string_view(IdentityHelper::kSessionId).size() == 32);
static_assert(std::string_view(IdentityHelper::kPlayerIdentity).size() == 38);

// The time stamp of a request: milliseconds since 1970 UTC on the device clock.
long long NowTimeStamp() { return TimeManager::GetNowTimeStamp(); }

// The sequences' debug lines: to the framework's facade and, at debug level, to the game's log.
// Callers pass only texts fit to be read: never the legal name, the identity number or the key.
void DebugLine(const std::string& line) {
    Debugger::Log(line);
    engine::Log::Debug("identity: " + line);
}

// Overwrites a text that held personal data or key material before it is released.
void Wipe(std::string& s) {
    // The overwrite comes before clear(), which only sets the length to zero and can leave the old
    // characters in the buffer.
    if (!s.empty()) engine::Digest::Cleanse(s.data(), s.size());
    s.clear();
}

// An exchange still running when its sequence is stopped is cancelled with it.
struct CancelOnExit {
    engine::HttpHandle handle;
    ~CancelOnExit() {
        // A finished exchange is left alone, so the normal way out of a sequence cancels nothing.
        // When a waiting coroutine is destroyed, its locals go with it and this destructor runs.
        if (handle && !handle->done) engine::Http::Cancel(handle);
    }
};

std::string ErrorOf(const engine::HttpExchange& ex) {
    std::string e = ex.ErrorText();
    // An exchange without an error text of its own is described by its status, for example "HTTP
    // status 500".
    if (e.empty()) e = "HTTP status " + std::to_string(ex.response.status);
    return e;
}

engine::HttpHandle Send(std::string method, std::string url, std::string body, long long timestamps, const std::string& sign) {
    engine::HttpRequest r;
    r.method = std::move(method);
    r.url = std::move(url);
    r.body = std::move(body);
    // `timestamps` must be the value that went into `sign`, because the service gets both in the
    // headers and can only match them together.
    r.headers = IdentityHelper::CommonHeaders(timestamps, sign);
    r.timeoutMs = IdentityHelper::kTimeoutMs;
    return engine::Http::Send(std::move(r));
}

// {"data": Base64 of the encrypted text}, or none when the key is unusable (reported).
std::optional<std::string> EncryptedBody(const std::string& plain, const std::string& secretKey, const char* what) {
    std::string error;
    auto data = AesGcm::Encrypt(plain, secretKey, &error);
    if (!data) {
        engine::Log::Error(std::string("identity ") + what + ": cannot encrypt the request (" + error + "); nothing was sent");
        return std::nullopt;
    }
    ordered_json body;
    body["data"] = *data;
    // The callers sign and send exactly this string; writing the JSON a second time in another
    // form would break the signature.
    return body.dump();
}

// An integer member, or none when it is missing or not a whole number that fits 64 bits.
std::optional<std::int64_t> IntMember(const ordered_json& j, const char* key) {
    if (!j.is_object()) return std::nullopt;
    auto it = j.find(key);
    if (it == j.end()) return std::nullopt;
    // Unsigned numbers are tested first because the JSON library counts them as integers too.
    // 9223372036854775808 is one above the signed limit and gives none, where a plain conversion
    // would turn it negative.
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    // A number written with a fraction, such as 0.0, also ends here and is not taken for code 0.
    return std::nullopt;
}

// The result points into `j`, so it must not outlive that document. Null means that the member is
// missing or is not an object.
const ordered_json* ObjectMember(const ordered_json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    if (it == j.end() || !it->is_object()) return nullptr;
    return &*it;
}

// Logs the reason and supplies the return value, so each exit for a bad answer in
// HandleCheckAnswer is a single statement.
IdentityHelper::CheckOutcome Unreadable(const char* why) {
    engine::Log::Error(std::string("identity check: the answer ") + why + "; no tip and no callback");
    return IdentityHelper::CheckOutcome::Unreadable;
}

}  // namespace

std::string IdentityHelper::GetSha256(std::string_view data) { return engine::Digest::Sha256Hex(data); }

std::string IdentityHelper::GetSign(std::string_view requestData, long long timestamps) {
    const IdentitySetting* s = IdentitySetting::Instance();
    // The order and the missing separators are part of the signature. With appId "A", bizId "B"
    // and time stamp 5, the key is followed by "appIdAbizIdBtimestamps5" and then the request
    // data.
    std::string text = s->secretKey;
    text += "appId";
    text += s->appId;
    text += "bizId";
    text += s->bizId;
    text += "timestamps";
    text += std::to_string(timestamps);
    text += requestData;
    std::string sign = GetSha256(text);
    // This text begins with the secret key, so it is overwritten as soon as the hash exists.
    Wipe(text);
    return sign;
}

// Differs from GetSign in that the query's parameter is signed by name and value, ahead of the
// other names, and no body follows. The account goes in as it is, while the URL carries it
// percent-encoded.
std::string IdentityHelper::GetQuerySign(std::string_view account, long long timestamps) {
    const IdentitySetting* s = IdentitySetting::Instance();
    std::string text = s->secretKey;
    text += "ai";
    text += account;
    text += "appId";
    text += s->appId;
    text += "bizId";
    text += s->bizId;
    text += "timestamps";
    text += std::to_string(timestamps);
    std::string sign = GetSha256(text);
    Wipe(text);
    return sign;
}

IdentityHelper::Headers IdentityHelper::CommonHeaders(long long timestamps, const std::string& sign) {
    const IdentitySetting* s = IdentitySetting::Instance();
    return {
        {"Content-Type", kContentType},
        {"appId", s->appId},
        {"bizId", s->bizId},
        {"timestamps", std::to_string(timestamps)},
        {"sign", sign},
    };
}

std::string IdentityHelper::EncodeQueryValue(std::string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Where char is signed, a byte such as 0xE4 would be negative, and the shift below would
        // give a negative index into kDigits.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                                c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            // Each byte is encoded by itself: a space becomes %20, and the three UTF-8 bytes of
            // "中" become %E4%B8%AD.
            out.push_back('%');
            out.push_back(kDigits[c >> 4]);
            out.push_back(kDigits[c & 0x0f]);
        }
    }
    return out;
}

engine::CoroutineHandle IdentityHelper::RequestCheck(engine::Component* sender, std::string ai, std::string name,
                                                     std::string idNum, SuccessCallback successCallback) {
    if (!engine::Exists(sender)) {
        engine::Log::Error("identity check: no component to run it on; nothing was sent");
        // No coroutine takes these texts over on this path, so they are wiped here. The 0 is
        // returned in place of a coroutine handle.
        Wipe(name);
        Wipe(idNum);
        return 0;
    }
    // The coroutine owns its texts by value, since references to the caller's strings could be
    // dangling by the time it resumes.
    return sender->StartCoroutine(
        DoRequestCheckRoutine(std::move(ai), std::move(name), std::move(idNum), std::move(successCallback)));
}

engine::Co IdentityHelper::DoRequestCheckRoutine(std::string ai, std::string name, std::string idNum,
                                                 SuccessCallback successCallback) {
    // The JSON writer refuses malformed UTF-8; such details could not be checked anyway.
    if (!IsValidUtf8(ai) || !IsValidUtf8(name) || !IsValidUtf8(idNum)) {
        engine::Log::Error("identity check: the player's details are not valid UTF-8 text; nothing was sent");
        Wipe(name);
        Wipe(idNum);
        co_return;
    }
    ordered_json plain;
    plain["ai"] = ai;
    plain["name"] = name;
    plain["idNum"] = idNum;
    std::string plainText = plain.dump();
    // The JSON document holds its own copies of the name and the number, apart from the parameters
    // and `plainText`, so they are wiped in place through references.
    Wipe(plain["name"].get_ref<std::string&>());
    Wipe(plain["idNum"].get_ref<std::string&>());
    {
        // The request as sent, with the legal name and the identity number masked.
        ordered_json shown;
        shown["ai"] = ai;
        shown["name"] = kMasked;
        shown["idNum"] = kMasked;
        DebugLine("jsonData=" + shown.dump());
    }
    const IdentitySetting* s = IdentitySetting::Instance();
    auto body = EncryptedBody(plainText, s->secretKey, "check");
    // The wiping stands before the test of `body`, so it also happens when the encryption failed,
    // and before the co_await, so these texts do not stay in memory for the length of the request.
    Wipe(plainText);
    Wipe(name);
    Wipe(idNum);
    if (!body) co_return;

    // Read once and used for both the signature and the header; two readings could differ by a
    // millisecond and no longer match.
    const long long timestamps = NowTimeStamp();
    CancelOnExit exchange{Send("POST", s->checkUrl, *body, timestamps, GetSign(*body, timestamps))};
    engine::WaitForHttp answered(exchange.handle);  // named: no temporaries in the co_await
    co_await answered;
    const engine::HttpExchange& ex = *exchange.handle;
    // A failed request ends with a log line only: the player sees no tip and the callback does not
    // run.
    if (!ex.ok()) {
        DebugLine("errorMsg:" + ErrorOf(ex));
        co_return;
    }
    DebugLine("Response:" + ex.response.body);
    HandleCheckAnswer(ex.response.body, successCallback);
}

IdentityHelper::CheckOutcome IdentityHelper::HandleCheckAnswer(std::string_view answer, const SuccessCallback& successCallback) {
    // Text that cannot be read becomes a null JSON value, which is not an object, so bad syntax
    // and broken limits leave by the same exit below.
    const ordered_json j = engine::ReadJson(answer, engine::kMaxAnswerBytes).value_or(ordered_json());
    if (!j.is_object()) return Unreadable("is not a JSON object (or is too large or too deep)");
    const auto errcode = IntMember(j, "errcode");
    if (!errcode) return Unreadable("has no whole-number \"errcode\"");
    // Settled before `data` is looked at, so an error answer without `data` still shows the
    // service's message and is not reported as unreadable.
    if (*errcode != 0) {
        GameTips::PopTips(IdentityErrorMsg::GetMsg(*errcode));
        return CheckOutcome::ServiceError;
    }
    const ordered_json* data = ObjectMember(j, "data");
    // Each step tests the one before it, so a level missing at any depth ends as an empty
    // `status`.
    const ordered_json* result = data ? ObjectMember(*data, "result") : nullptr;
    const auto status = result ? IntMember(*result, "status") : std::nullopt;
    if (!status) return Unreadable("has no whole-number \"data\".\"result\".\"status\"");
    switch (*status) {
        case 0: {
            auto pi = result->find("pi");
            // A success without a text `pi` counts as unreadable, so the callback runs only with
            // an id that was in the answer.
            if (pi == result->end() || !pi->is_string()) return Unreadable("reports success without a text \"pi\"");
            if (successCallback) successCallback(pi->get<std::string>());
            return CheckOutcome::Verified;
        }
        case 1: GameTips::PopTips(std::string(kInProgressTip)); return CheckOutcome::InProgress;
        default: GameTips::PopTips(std::string(kFailedTip)); return CheckOutcome::Failed;
    }
}

engine::Co IdentityHelper::DoRequestQueryRoutine(std::string account) {
    const IdentitySetting* s = IdentitySetting::Instance();
    const long long timestamps = NowTimeStamp();
    // The account is the game's own record id; it is encoded so that it stays one query value.
    CancelOnExit exchange{
        Send("GET", s->queryUrl + "?ai=" + EncodeQueryValue(account), {}, timestamps, GetQuerySign(account, timestamps))};
    engine::WaitForHttp answered(exchange.handle);  // named: no temporaries in the co_await
    co_await answered;
    const engine::HttpExchange& ex = *exchange.handle;
    if (!ex.ok()) {
        DebugLine("errorMsg:" + ErrorOf(ex));
        co_return;
    }
    DebugLine("Response:" + ex.response.body);
}

engine::Co IdentityHelper::DoRequestLoginRoutine() {
    const IdentitySetting* s = IdentitySetting::Instance();
    const long long timestamps = NowTimeStamp();
    ordered_json item;
    item["no"] = 100;
    item["si"] = kSessionId;
    item["bt"] = 1;
    // The report carries whole seconds, while the signature and the header keep milliseconds:
    // 1700000000123 becomes 1700000000 here.
    item["ot"] = timestamps / 1000;
    item["ct"] = 0;
    item["pi"] = kPlayerIdentity;
    ordered_json plain;
    // The service is sent a list even for one entry; the explicit array() call makes sure that the
    // braces are read as a list.
    plain["collections"] = ordered_json::array({item});
    auto body = EncryptedBody(plain.dump(), s->secretKey, "behaviour report");
    // EncryptedBody has already logged the reason.
    if (!body) co_return;
    CancelOnExit exchange{Send("POST", s->behaviourUrl, *body, timestamps, GetSign(*body, timestamps))};
    engine::WaitForHttp answered(exchange.handle);  // named: no temporaries in the co_await
    co_await answered;
    const engine::HttpExchange& ex = *exchange.handle;
    if (!ex.ok()) {
        DebugLine("errorMsg:" + ErrorOf(ex));
        co_return;
    }
    DebugLine("Response:" + ex.response.body);
}

}  // namespace VektaFramework
