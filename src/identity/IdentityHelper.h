#pragma once
// Client of the government anti-addiction identity service: the real-name check, the query of an
// earlier check and the login/logout behaviour report.
//
// Every request carries the headers "Content-Type", "appId", "bizId", "timestamps" (milliseconds
// since 1970 UTC, read once per request) and "sign", the SHA-256 of the signature text built with
// that same time stamp. POST bodies are {"data": <AesGcm.Encrypt of the JSON text>}.
//
// The player's legal name and identity-card number and the secret key never reach a log line, a
// file or the screen: the debug line of the check shows the request with both masked, and error
// texts name what went wrong, never the values.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Coroutine.h"

namespace VektaFramework {

class IdentityHelper {
public:
    // Receives the service's player identity ("pi") of a verified player.
    using SuccessCallback = std::function<void(const std::string& pi)>;
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static constexpr long kTimeoutMs = 5000;
    static constexpr const char* kContentType = "application/json;charset=utf-8";
    // Placeholders of the behaviour report: a session id of 32 decimal digits and a player
    // identity of 38 lower-case letters and digits.
    static constexpr const char* kSessionId = "10000000000000000000000000000001";
    static constexpr const char* kPlayerIdentity = "tumblestack000000000000000000000000001";
    // What the check's debug line shows in place of the legal name and the identity number.
    static constexpr const char* kMasked = "***";

    // Starts the check on `sender`; it stops when that object goes away. 0 when there is no sender.
    static engine::CoroutineHandle RequestCheck(engine::Component* sender, std::string ai, std::string name, std::string idNum,
                                                SuccessCallback successCallback);
    // The check: encrypts {"ai","name","idNum"}, posts it to checkUrl and handles the answer.
    static engine::Co DoRequestCheckRoutine(std::string ai, std::string name, std::string idNum, SuccessCallback successCallback);
    // GET queryUrl?ai=<account>; the outcome goes to the debug log only.
    static engine::Co DoRequestQueryRoutine(std::string account);
    // Posts one login behaviour item to behaviourUrl; the outcome goes to the debug log only.
    static engine::Co DoRequestLoginRoutine();

    // Signature of a POST body sent with the time stamp `timestamps`.
    static std::string GetSign(std::string_view requestData, long long timestamps);
    // Signature of a query for `account` sent with the time stamp `timestamps`.
    static std::string GetQuerySign(std::string_view account, long long timestamps);
    // SHA-256 of the bytes of `data` (UTF-8 text) as 64 lower-case hexadecimal digits.
    static std::string GetSha256(std::string_view data);

    // The headers every request carries.
    static Headers CommonHeaders(long long timestamps, const std::string& sign);

    // How a check answer was judged.
    enum class CheckOutcome {
        Verified,      // errcode 0, status 0: the callback got the player identity
        InProgress,    // errcode 0, status 1: tip "实名认证中"
        Failed,        // errcode 0, any other status: tip "实名认证失败"
        ServiceError,  // errcode not 0: tip with the code's message (empty for unknown codes)
        Unreadable,    // not a JSON object or missing members: nothing shown, an error logged
    };
    // The check's handling of the answer text (the part of the sequence after the exchange); tips
    // go to GameTips::PopTips.
    static CheckOutcome HandleCheckAnswer(std::string_view answer, const SuccessCallback& successCallback);

    // Query-string form of a value: unreserved characters as they are, every other byte %XX.
    static std::string EncodeQueryValue(std::string_view value);
};

}  // namespace VektaFramework
