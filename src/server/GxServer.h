#pragma once
// The game-server entries of the build: which endpoint serves which application.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/ScriptableObject.h"

namespace Gxtech {

// One server entry: the application it serves, its endpoint and the keys of the optional body
// transforms (GxServerManager::Encrypt / Decrypt).
struct GxServer {
    std::string package;
    std::string url;
    std::int32_t encryptKey = 0;
    std::int32_t decryptKey = 0;
};

// Settings asset "GxServerSetting" of the built-in resources, read on the first Instance() and
// then kept for the run. Without the asset the list is empty.
class GxServerSetting : public engine::ScriptableObject {
public:
    std::vector<GxServer> servers;

    static GxServerSetting* Instance();
    void FromJson(const nlohmann::json& j) override;
};

}  // namespace Gxtech
