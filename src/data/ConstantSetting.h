#pragma once
// Named constants of the build (assets/Resources/ConstantSetting.json):
//   {"constants": {"TimeSourceUrl": "https://www.bing.com/"}}
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/ScriptableObject.h"

namespace VektaFramework {

class ConstantSetting : public engine::ScriptableObject {
public:
    std::map<std::string, std::string> constants;

    // Loaded from the built-in resources at "ConstantSetting" on first use (empty without a file).
    static ConstantSetting* Instance();

    // The value of `key`; a missing key is a configuration error: logged, and the text is empty.
    std::string operator[](const std::string& key) const;
    bool TryGet(const std::string& key, std::string& value) const;

    void FromJson(const nlohmann::json& j) override;
};

}  // namespace VektaFramework
