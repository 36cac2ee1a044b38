#pragma once
// The game's credentials and endpoints at the anti-addiction identity service. The values are
// configuration supplied with the build (assets/Resources/IdentitySetting.json); nothing here is
// compiled in except the service's public endpoints as defaults.
//
// The secret key is written as hexadecimal text (32 digits for AES-128). It is a secret: nothing
// may print it, store it elsewhere or show it.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/ScriptableObject.h"

namespace VektaFramework {

class IdentitySetting : public engine::ScriptableObject {
public:
    static constexpr const char* kResourcePath = "IdentitySetting";

    std::string appId;
    std::string bizId;
    std::string secretKey;
    std::string checkUrl = "https://api.wlc.nppa.gov.cn/idcard/authentication/check";
    std::string queryUrl = "http://api2.wlc.nppa.gov.cn/idcard/authentication/query";
    std::string behaviourUrl = "http://api2.wlc.nppa.gov.cn/behavior/collection/loginout";

    // The built-in asset "IdentitySetting", read on first use and then kept; without the asset the
    // defaults above (and empty credentials) apply.
    static IdentitySetting* Instance();

    void FromJson(const nlohmann::json& j) override;
};

}  // namespace VektaFramework
