#pragma once
// The game-server transport: one JSON object POSTed to the chosen endpoint, one JSON object back.
//
//   auto req = GxHttpRequest::helper->MakeBasePostData(GxApiAction::ACTION_LOGIN);
//   GxServerManager::Instance()->Request(req, std::make_shared<LoginResponse>());
//
// Each request is its own timed sequence on the manager's object; answers arrive on the main
// thread in the order the exchanges finish. The answer envelope: "ec" (0 = success) and, on a
// failure, "status" (the error code or message as text).
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Http.h"
#include "framework/core/Singleton.h"
#include "server/GxServer.h"

namespace Gxtech {

class GxHttpResponse;

class GxServerManager : public VektaFramework::SceneSingleton<GxServerManager> {
public:
    // The entry in use; none until ChooseServer (or the first request).
    static std::optional<GxServer> server;
    // One human-readable line per finished request.
    static engine::Event<const std::string&> requestCallback;

    // Time-out of one exchange, in milliseconds (10 s; tests may shorten it).
    static constexpr long kDefaultTimeoutMs = 10000;
    static long timeoutMs;

    // Chooses `server`: the first entry whose package is the running app's identifier, else the
    // first entry; none when the list is empty. A url set with SetServerUrlOverride replaces the
    // chosen entry's url (and makes an entry for this app when the list is empty).
    static void ChooseServer();
    // The same on the instance (GxServerManager::Instance()->Init()).
    void Init() override { ChooseServer(); }

    // Development and tests: every later ChooseServer uses `url` as the endpoint (empty: no override).
    static void SetServerUrlOverride(std::string url);
    // Only a server named with SetServerUrlOverride (--server) is contacted, never the settings'
    // list: the page's list names a development server on the player's own machine.
    static void SetNamedServerOnly(bool only);
    static const std::string& ServerUrlOverride();
    // The command line's "--server URL" (or "--server=URL"), for main(): sets the override and
    // leaves every other argument alone. False (and logged) when the flag has no http(s) url.
    static bool ApplyCommandLine(int argc, const char* const* argv);

    // Response form. A JSON null request fails at once with "requestData is null!"; without a
    // server entry it fails without sending anything.
    void Request(const nlohmann::ordered_json& requestData, std::shared_ptr<GxHttpResponse> response);
    // Callback form: the answer object goes to responseCallback whatever its "ec" says.
    void Request(const nlohmann::ordered_json& requestData, std::function<void(const nlohmann::ordered_json&)> responseCallback,
                 std::function<void(const std::string&)> failCallback);

    // The body transforms of the server entry's keys. With the switch off, Encrypt is the UTF-8
    // bytes of the text and Decrypt returns its input.
    static std::vector<std::uint8_t> Encrypt(const std::string& jsonStr, bool isEncrypt);
    static std::string Decrypt(const std::string& str, bool isDecrypt);
    // MD5 digest of the text in lower-case hexadecimal.
    static std::string MD5Encrypt(const std::string& strText);
    // url + "?" (or "&" when url already has a query) + key=value pairs joined by "&".
    static std::string CreateGetData(const std::string& url, const std::vector<std::pair<std::string, std::string>>& form);

    // What happens once the exchange of `request` has ended: the report line, the envelope check
    // and the response's OnSuccess / OnFailed (or nothing). The request sequence calls it.
    static void FinishExchange(const nlohmann::ordered_json& request, const engine::HttpExchange& ex,
                               const std::shared_ptr<GxHttpResponse>& response);

    // The HTTP request one game-server exchange sends (the chosen server's url).
    static engine::HttpRequest BuildHttpRequest(const std::string& body);

    // The "status" of a request refused because it carried no valid session token.
    static constexpr const char* kTokenRefused = "-401";

    // The failure text when no server entry exists.
    static constexpr const char* kNoServerError = "no game server configured";
};

}  // namespace Gxtech
