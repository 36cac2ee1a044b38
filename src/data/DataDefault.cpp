/*
 * Fills a settings asset's path and record from JSON; values of the wrong kind are passed over.
 */
#include "data/DataDefault.h"

#include <nlohmann/json.hpp>

namespace VektaFramework {

void ReadDataDefault(const nlohmann::json& j, std::string& filePath, DataBase& data, const std::string& context) {
    if (!j.is_object()) return;
    if (auto it = j.find("filePath"); it != j.end() && it->is_string()) filePath = it->get<std::string>();
    if (auto it = j.find("data"); it != j.end() && !it->is_null()) {
        // A failed read can stop halfway through the fields, so it is tried on the clone first.
        auto copy = data.Clone();
        std::string error;
        if (copy->FromJson(*it, error))
            data.FromJson(*it, error);
        else
            engine::Log::Error(context + ": \"data\" does not fit the record (" + error + "); keeping the defaults");
    }
}

}  // namespace VektaFramework
